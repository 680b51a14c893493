#include "db/engine/table/open.h"

#include <algorithm>

#include "core/error/raise.h"
#include "core/eval/scanner.h"
#include "core/file/names.h"
#include "core/settings.h"
#include "db/engine/lock/internal_lock.h"
#include "db/engine/lock/lock_map.h"
#include "db/engine/lock/primitives.h"
#include "db/engine/lock/use_locks.h"
#include "db/engine/pack/swap_note.h"
#include "db/engine/table/addressing.h"
#include "db/engine/table/record_store.h"
#include "db/engine/table/same_file.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

using platform::Access;

constexpr const char* kOperation = "Init()";
constexpr const char* kLockLabel = "DbfIdx";
constexpr int kMostReopens = 5;

Access access_of(const DbfIdxState& table) { return table.stat.read_only ? Access::read : Access::read_write; }

// ---- Getting the use of the file ----

// Finishes what a PACK or ZAP left beside the table at `real_path`, which is where it keeps its note. A note that is
// left alone is told of once for the open; one that stays held past SET LOCK WAIT ends the open with a lock error.
class LeftNote {
 public:
  LeftNote(DbfIdxState& table, const std::string& real_path) : table_(table), real_path_(real_path) {}

  Recovery recover(platform::Wait wait = platform::Wait::no) {
    Recovery recovery = recover_swap_at_real_path(real_path_, wait);
    if (recovery.outcome == Recovery::Outcome::refused && !told_) {
      told_ = true;
      table_.fail(kOperation, Err::warning,
                  format("The swap note %s;%s;and is left with the files as they are", recovery.note.c_str(),
                         recovery.reason.c_str()));
    }
    if (recovery.outcome == Recovery::Outcome::held) {
      table_.fail(kOperation, Err::lock_failure,
                  format("Could not lock %s;another process has held it for %g seconds (SET LOCK WAIT)",
                         recovery.note.c_str(), settings.lock_wait_seconds));
    }
    return recovery;
  }

 private:
  DbfIdxState& table_;
  const std::string& real_path_;
  bool told_ = false;
};

bool open_table_file(DbfIdxState& table, const std::string& name, LeftNote& note) {
  // A PACK or ZAP that died while it swapped the files in may have left the table under other names.
  const bool recovered = static_cast<bool>(note.recover());
  auto file = diOpenFile(name, access_of(table), WhenOpen::accept);
  // One that is swapping them in just now is waited for, rather than the table taken for missing.
  if (!file && file.error() == ENOENT && !recovered) {
    const Recovery waited = note.recover(platform::Wait::yes);
    if (waited.outcome == Recovery::Outcome::held) return false;
    if (waited) file = diOpenFile(name, access_of(table), WhenOpen::accept);
  }
  if (file) {
    table.dbf = std::move(*file);
    table.acFileName = table.dbf.path();
    return true;
  }
  // A file that is no plain one has been told of by name already.
  if (!flags.open_error || file.error() == EAGAIN || file.error() == platform::kNotRegularFile) return false;
  return table.fail(
      kOperation, Err::file_open,
      name + ";Note: You may avoid this message by setting;SET OPENERROR OFF or #include \"dvpreset.dvh\";",
      ErrorKind::io);
}

// A reader is turned away only by an exclusive user. It must not set the marks of the new scheme among users of the
// old, or the next writer would follow the marks and not see their locks.
int join_as_reader(const DbfIdxState& table) {
  const platform::Handle file = table.dbf.handle();
  const int found = testSetLockMode(file, 0, table.acFileName, kLockLabel);
  if (found == kLockedExclusively) {
    vgs_rte(Err::developer_warning,
            format("Database %s exists;but is used exclusively by others", table.acFileName.c_str()));
    return found;
  }
  if (found == kOldLockMode || (found == kModeConflict && !others_use_new_scheme(file))) return kOldLockMode;
  const int mode = testSetLockMode(file, -std::max(settings.lock_mode, kNewLockMode), table.acFileName, kLockLabel);
  // Without the open byte, a user of the old scheme may have come in between the test and the marks.
  if (!others_use_old_scheme(file)) return mode;
  (void)platform::unlock_all(file);
  return kOldLockMode;
}

bool choose_lock_mode(DbfIdxState& table) {
  const bool as_reader = table.stat.read_only && settings.lock_mode > kOldLockMode;
  const int mode =
      as_reader ? join_as_reader(table) : testSetLockMode(table.dbf.handle(), 1, table.acFileName, kLockLabel);
  if (mode < 0) return false;
  if (mode > kNewLockMode) {
    vgs_rte(Err::warning, format("DbfIdx:DbUseArea();cannot handle lock mode %d;in this Durvanta version;"
                                 "Suggestion: SET(_SET_LOCK_MODE,2)",
                                 mode));
  }
  table.iLockMode = mode;
  return true;
}

bool take_use_locks(DbfIdxState& table) {
  const bool exclusive = table.stat.exclusive;
  diFileChain(table, ChainOperation::link);
  const Chain chain = diCheckChain(table, exclusive ? ChainTest::exclusive_open : ChainTest::shared_open);
  if (chain == Chain::conflict) return false;
  if (!exclusive) return diUseDbOn(table) || chain == Chain::compatible;
  // A reader goes on without the lock, and then cannot trust what it has read ahead.
  table.window.enabled = diUseDbExcl(table);
  return table.window.enabled || table.stat.read_only;
}

// The path of the table for finding its real one. A relative one is left to the system to resolve from the current
// folder, as the open does, which saves asking for the folder.
std::string path_to_resolve(const std::string& name) {
  const std::string given = vgs_pathname(name);
  std::string path = vgs_drivesubst(given);
  return path.empty() || path.front() == '/' ? vgs_abspath(given) : path;
}

// On success a writer holds the open byte, which keeps other openers out until its use locks and header are settled.
bool acquire(DbfIdxState& table, const std::string& name) {
  // Looked up once for all the looks for a note: a PACK renames files, and leaves the links to them alone.
  const std::string real_path = real_table_path(path_to_resolve(name));
  LeftNote note(table, real_path);
  for (int attempt = 0; attempt <= kMostReopens; ++attempt) {
    if (!open_table_file(table, name, note)) return false;
    if (!table.stat.read_only &&
        !vgsFCNTLlockRetry(LockCommand::set, LockType::write, one_byte(ulOpenPos), table.dbf.handle())) {
      return false;
    }
    if (!choose_lock_mode(table) || !take_use_locks(table)) return false;
    // Another opener that is finishing a swap which a dead PACK left may rename the files just opened. With the use
    // of the table, no PACK of another is at work: any note is such an opener's, or a dead one's, and soon done.
    if (note.recover(platform::Wait::yes).outcome == Recovery::Outcome::held) return false;
    // A PACK may have put another file under the name while this one was being locked.
    if (table.dbf.is_still_named()) return true;
  }
  return false;
}

// ---- The header ----

std::string conversion_advice(std::string_view path) {
  const std::string base = with_extension(platform::split_path(path).name, "");
  const char* b = base.c_str();
  return format(
      ";and the .dbt memo file needs conversion to dBase3+;<<!--- In dBase4 or dBase5 execute:"
      ";<<!  USE %s.dbf ;<<!  COPY TO temp_db3 TYPE DBMEMO3 ;<<!  USE ;<<!  RENAME %s.dbf TO %s_db5.dbf "
      ";<<!  RENAME %s.dbt TO %s_db5.dbt;<<!  RENAME temp_db3.dbf TO %s.dbf;<<!  RENAME temp_db3.dbt TO %s.dbt",
      b, b, b, b, b, b, b);
}

bool accept_version(DbfIdxState& table, uint8_t version) {
  enum Foreign { kFirstLaterFormat = 0x04, kLastLaterFormat = 0x06, kLaterFormatWithMemos = 0x8B, kFoxFormat = 0xF5 };
  if ((version & ~(kHasDbt | kHasDbv | kHasBinaryFields)) == kPlainTable) return true;

  const std::string later_format = "'dBASE IV/V' file format - some fields may be ignored";
  if (version >= kFirstLaterFormat && version <= kLastLaterFormat) {
    table.fail(kOperation, Err::developer_warning, later_format);
  } else if (version == kLaterFormatWithMemos) {
    table.fail(kOperation, Err::warning, later_format + conversion_advice(table.acFileName));
  } else if (version == kFoxFormat) {
    table.fail(kOperation, Err::developer_warning, "'Fox' file format, some fields may be ignored");
  } else {
    return table.fail(kOperation, Err::wrong_dbf_version,
                      format("the file has 0x%x as version code;%s", version, table.acFileName.c_str()));
  }
  return table.stat.foreign = true;
}

bool refuse_header(DbfIdxState& table, const char* fault) {
  return table.fail(kOperation, Err::wrong_dbf_version, format("the header of %s;%s", table.acFileName.c_str(), fault));
}

bool read_header_bytes(DbfIdxState& table, size_t size) {
  std::string bytes(size, '\0');
  if (!table.dbf.read(0, bytes.data(), size).moved(size)) return refuse_header(table, "is incomplete");
  table.pucHdr = DbfHeader(std::move(bytes));
  return true;
}

// As much of the first block as one read gives. It holds the whole header of most tables, so that one read usually
// serves for the prefix and for the header whose length the prefix gives. What it lacks is read as ever.
std::string first_block(const DbfIdxState& table) {
  constexpr size_t kBlockSize = 4096;
  std::string bytes(kBlockSize, '\0');
  bytes.resize(table.dbf.handle().read_once_at(0, bytes.data(), bytes.size()).count);
  return bytes;
}

bool read_header(DbfIdxState& table, const std::string& block, size_t size) {
  if (block.size() < size) return read_header_bytes(table, size);
  table.pucHdr = DbfHeader(block.substr(0, size));
  return true;
}

// Programs and commands take a field's name for an expression when it holds an operator, so a name that a file brings
// may only hold what names do. Blanks and the upper half of the bytes, which some writers put there, run nothing.
bool is_plain_name(std::string_view name) {
  return std::ranges::all_of(name, [](char c) { return is_name_character(c) || c == ' ' || (c & 0x80) != 0; });
}

bool read_structure(DbfIdxState& table) {
  const std::string block = first_block(table);
  if (!read_header(table, block, kPrefixSize) || !accept_version(table, table.pucHdr.flags())) return false;
  const uint16_t header_length = table.pucHdr.header_length();
  if (header_length <= kPrefixSize) return refuse_header(table, "is too short");
  if (!read_header(table, block, header_length)) return false;
  auto fields = table.pucHdr.fields(table.stat.foreign);
  if (!fields) return refuse_header(table, "has fields that do not fit the record");
  // The records would start inside the end byte or a descriptor, and every value would be read off its place.
  const size_t end_byte = kPrefixSize + fields->size() * kDescriptorSize;
  if (end_byte >= header_length || table.pucHdr.bytes()[end_byte] != kEndOfDescriptors) {
    return refuse_header(table, "is shorter than its fields need");
  }
  for (const DbfFieldDescriptor& field : *fields) {
    const std::string name(field.name());
    if (!is_plain_name(name)) return refuse_header(table, format("has a field named '%s'", name.c_str()).c_str());
  }

  table.fields = std::move(*fields);
  table.usHdrLen = header_length;
  table.usRecSize = table.pucHdr.record_length();
  table.pucRec.assign(table.usRecSize, ' ');
  forget_blanks(table);
  table.pucBackup = table.pucRec;
  forget_backup_blanks(table);
  return true;
}

void take_record_count(DbfIdxState& table) {
  const uint32_t claimed = table.pucHdr.record_count();
  const auto size = table.dbf.handle().size();
  table.lastrec = records_present(table, size);
  if (size && table.window.enabled) table.dbf.map_for_reading(*size);
  if (table.lastrec == claimed) return;
  table.fail(kOperation, Err::warning,
             format("database %s;holds only %u of its %u records", table.acFileName.c_str(), table.lastrec, claimed));
}

bool open_memo_file(DbfIdxState& table, TableFlags flag, std::string_view extension, DataFile& file) {
  if (table.stat.foreign || (table.pucHdr.flags() & flag) == 0) return true;
  const std::string name = with_extension(table.acFileName, extension);
  auto opened = diOpenFile(name, access_of(table), WhenOpen::warn);
  if (!opened && opened.error() == platform::kNotRegularFile) return false;  // told of by name already
  if (!opened) return table.fail(kOperation, Err::file_open, name, ErrorKind::io);
  file = std::move(*opened);
  return true;
}

bool read_table(DbfIdxState& table) {
  const ReadLock lock(table, kOperation);
  if (!read_structure(table)) return false;
  take_record_count(table);
  return open_memo_file(table, kHasDbt, table.pcDbtExt, table.dbt) &&
         open_memo_file(table, kHasDbv, table.pcDbvExt, table.dbv);
}

}  // namespace

std::string with_extension(std::string_view path, std::string_view extension) {
  const size_t mark = path.find_last_of("./\\");
  if (mark != std::string_view::npos && path[mark] == '.') path = path.substr(0, mark);
  return std::string(path).append(extension);
}

std::string missing_memo_file_text(const DbfIdxState& table, std::string_view extension) {
  return format("%s;has no memo file %s open", table.acFileName.c_str(),
                with_extension(table.acFileName, extension).c_str());
}

bool open_table_files(DbfIdxState& table, const std::string& name, OpenOptions options) {
  table.stat = {.read_only = options.read_only, .exclusive = options.exclusive};
  const ScopeExit undo_on_failure([&] {
    if (table.stat.open) return;
    close_table_files(table);
    diClearObject(table);
  });
  if (!acquire(table, name) || !read_table(table)) return false;
  release_lock(table.dbf.handle(), one_byte(ulOpenPos));
  return table.stat.open = check_size_at_open(table);
}

bool close_table_files(DbfIdxState& table) {
  table.stat.open = false;
  give_back_room(table);
  abandon_internal_lock(table);
  diFileChain(table, ChainOperation::unlink);
  bool closed = true;
  for (DataFile* file : {&table.dbt, &table.dbv, &table.dbf}) closed &= static_cast<bool>(file->close());
  return closed;
}

}  // namespace dv
