// A new table is written under another name and takes its own only when it is whole. So no failure and no kill leaves
// a file that does not open, or costs the old table anything before the new one is there.
#include <algorithm>
#include <list>
#include <optional>

#include "core/file/names.h"
#include "core/file/open.h"
#include "db/engine/lock/lock_map.h"
#include "db/engine/lock/primitives.h"
#include "db/engine/memo/dbt.h"
#include "db/engine/table/open.h"
#include "db/engine/table/same_file.h"
#include "platform/filesystem.h"
#include "platform/print_queue.h"
#include "platform/system.h"

namespace dv {
namespace {

using platform::Replace;

constexpr const char* kOperation = "CreateDB()";

// One new file. It is removed when this goes, unless it has taken its name. Its work name is the first free one from
// `first_number` on.
class Draft : Pinned {
 public:
  Draft(DbfIdxState& driver, std::string name, int first_number = 1)
      : driver_(driver), name_(std::move(name)), target_(vgs_pathname(name_)), number_(first_number) {}
  ~Draft() {
    if (!path_.empty()) (void)platform::remove_file(path_);
  }

  const std::string& target() const { return target_; }
  platform::Handle handle() const { return file_.handle(); }
  bool is_placed() const { return path_.empty(); }
  int number() const { return number_; }  // of the work name, once it is written

  bool is_taken() const { return platform::exists(target_); }
  bool may_replace(bool taken) const { return !taken || platform::is_writable(target_); }

  // `replaceable` is what the caller has just learnt of `may_replace`, if anything.
  bool write(std::string_view contents, unsigned permissions, std::optional<bool> replaceable = std::nullopt) {
    constexpr auto kAccess = platform::Access::read_write;
    const auto [folder, leaf] = platform::split_path(target_);
    if (platform::is_device_name(leaf)) return refuse(ENODEV);
    if (!(replaceable ? *replaceable : may_replace(is_taken()))) return refuse(EACCES);
    for (;; ++number_) {
      const std::string path = platform::join_path(folder, format("new%05d_%d.tmp", platform::process_id(), number_));
      auto made = platform::File::open(
          path, {.access = kAccess, .create = true, .exclusive = true, .permissions = permissions});
      if (!made && made.error() == EEXIST) continue;
      if (!made) return refuse(made.error());
      path_ = path;
      file_ = DataFile::made_here(std::move(*made), path, kAccess);
      return contents.empty() || file_.write(0, contents, kOperation);
    }
  }

  platform::Status place(Replace replace) {
    const platform::Status status = platform::rename_file(path_, target_, replace);
    if (status) path_.clear();
    return status;
  }

  bool close() { return diCloseFile(file_); }

  bool refuse(int error) const {
    if (report_create_errors) report_create_error(target_, name_, error);
    return driver_.fail(kOperation, Err::file_create, name_, ErrorKind::io);
  }

 private:
  DbfIdxState& driver_;
  std::string name_, target_, path_;
  int number_;
  DataFile file_;
};

class Creation : Pinned {
 public:
  Creation(DbfIdxState& driver, const std::string& name)
      : driver_(driver), name_(name), old_(driver.self()), table_(driver, name) {}
  ~Creation() { close_table_files(old_); }

  // The old table is held exclusively to the end. A file that cannot be written is left for `write` to report.
  bool claim_old_table() {
    const bool taken = table_.is_taken();
    replaceable_ = table_.may_replace(taken);
    if (!taken || !*replaceable_) return true;
    old_.pcDbtExt = driver_.pcDbtExt;
    old_.pcDbvExt = driver_.pcDbvExt;
    return open_table_files(old_, name_, {.exclusive = true}) ||
           old_.fail(kOperation, Err::no_database,
                     format("database '%s' exists;but cannot use it exclusively", name_.c_str()));
  }

  bool write(const DbfHeader& header, unsigned permissions) {
    if (!table_.write(header.bytes(), permissions, replaceable_)) return false;
    // Whoever opens the table once it has its name waits until its memo files have theirs.
    for (const platform::ByteRange range : {one_byte(ulOpenPos), one_byte(ulHdrLockPos), kOldHeaderLock}) {
      (void)vgsFCNTLlock(LockCommand::set, LockType::write, range, table_.handle());
    }
    return ((header.flags() & kHasDbt) == 0 || write_memo_file(driver_.pcDbtExt, kEmptyDbt, permissions)) &&
           ((header.flags() & kHasDbv) == 0 || write_memo_file(driver_.pcDbvExt, {}, permissions));
  }

  // Memo files whose names are free go first, since the table does not open without them. The others go last: an empty
  // table does no harm beside any memo file.
  bool install() {
    for (Draft& memo : memos_) {
      if (const platform::Status status = memo.place(Replace::no); !status && status.error() != EEXIST) {
        return memo.refuse(status.error());
      }
    }
    if (const platform::Status status = table_.place(old_.stat.open ? Replace::yes : Replace::no); !status) {
      return table_.refuse(status.error());
    }
    for (Draft& memo : memos_) {
      const platform::Status status = memo.is_placed() ? platform::Status() : memo.place(Replace::yes);
      if (!status && !old_.dbt.is_at(memo.target()) && !old_.dbv.is_at(memo.target()))
        return memo.refuse(status.error());
    }
    remove_unused_memo_files();
    return std::ranges::all_of(memos_, &Draft::close) && table_.close();
  }

 private:
  // "t.bak" and "t.dbf" would both keep their memos in "t.dbt".
  bool belongs_to_another(const std::string& memo_path) const {
    const std::string namesake = with_extension(table_.target(), vgs_fnm2ux(driver_.pcDbfExt));
    const bool has_namesake = namesake != table_.target() && platform::exists(namesake) && !old_.dbf.is_at(namesake);
    return holds_records(memo_path, &old_) || (has_namesake && platform::exists(memo_path));
  }

  // A memo's work name follows those of the files written before it, which still hold theirs.
  bool write_memo_file(std::string_view extension, std::string_view contents, unsigned permissions) {
    const int last_number = memos_.empty() ? table_.number() : memos_.back().number();
    Draft& memo = memos_.emplace_back(driver_, with_extension(name_, extension), last_number + 1);
    if (memo.target() != table_.target() && !belongs_to_another(memo.target()))
      return memo.write(contents, permissions);
    return driver_.fail(kOperation, Err::file_create, format("'%s' belongs to another database", memo.target().c_str()),
                        ErrorKind::io);
  }

  void remove_unused_memo_files() const {
    for (const DataFile* old : {&old_.dbt, &old_.dbv}) {
      if (!old->is_still_named() || belongs_to_another(old->path())) continue;
      const auto stands_in = [&](const Draft& memo) { return old->is_at(memo.target()); };
      if (std::ranges::none_of(memos_, stands_in)) (void)platform::remove_file(old->path());
    }
  }

  DbfIdxState& driver_;
  const std::string& name_;
  DbfIdxState old_;
  Draft table_;
  std::optional<bool> replaceable_;  // as the claim found it
  std::list<Draft> memos_;
};

}  // namespace

bool create_table_files(DbfIdxState& driver, const std::string& name, std::span<const DbfFieldDescriptor> fields,
                        unsigned permissions) {
  Creation creation(driver, name);
  return creation.claim_old_table() && creation.write(DbfHeader::describing(fields), permissions) && creation.install();
}

}  // namespace dv
