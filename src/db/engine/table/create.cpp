#include "core/file/names.h"
#include "core/file/open.h"
#include "db/engine/lock/lock_map.h"
#include "db/engine/lock/primitives.h"
#include "db/engine/memo/dbt.h"
#include "db/engine/table/open.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

constexpr const char* kOperation = "CreateDB()";

DataFile create_file(DbfIdxState& driver, const std::string& name, unsigned permissions) {
  auto file = create_fil(name, permissions);
  if (file) return DataFile(std::move(*file), vgs_pathname(name), platform::Access::read_write);
  driver.fail(kOperation, Err::file_create, name, ErrorKind::io);
  return {};
}

bool create_memo_file(DbfIdxState& driver, const std::string& name, std::string_view contents, unsigned permissions) {
  DataFile file = create_file(driver, name, permissions);
  return file.is_open() && (contents.empty() || file.write(0, contents, kOperation)) && diCloseFile(file);
}

// A file that cannot be written is left for the creation to report.
bool claim_existing(DbfIdxState& claim, const DbfIdxState& driver, const std::string& name) {
  const std::string path = vgs_pathname(name);
  if (!platform::exists(path) || !platform::is_writable(path)) return true;
  claim.pcDbtExt = driver.pcDbtExt;
  claim.pcDbvExt = driver.pcDbvExt;
  return open_table_files(claim, name, {.exclusive = true}) ||
         claim.fail(kOperation, Err::no_database,
                    format("database '%s' exists;but cannot use it exclusively", name.c_str()));
}

}  // namespace

bool create_table_files(DbfIdxState& driver, const std::string& name, std::span<const DbfFieldDescriptor> fields,
                        unsigned permissions) {
  DbfIdxState claim(driver.self());
  const ScopeExit give_up_claim([&] { close_table_files(claim); });
  if (!claim_existing(claim, driver, name)) return false;

  DataFile table = create_file(driver, name, permissions);
  if (!table.is_open()) return false;
  // Whoever opens the file now waits until it is whole.
  for (const platform::ByteRange range : {one_byte(ulOpenPos), one_byte(ulHdrLockPos), kOldHeaderLock}) {
    (void)vgsFCNTLlock(LockCommand::set, LockType::write, range, table.handle());
  }

  const DbfHeader header = DbfHeader::describing(fields);
  const auto create_if = [&](TableFlags flag, std::string_view extension, std::string_view contents) {
    return (header.flags() & flag) == 0 ||
           create_memo_file(driver, with_extension(name, extension), contents, permissions);
  };
  return table.write(0, header.bytes(), kOperation) && create_if(kHasDbt, driver.pcDbtExt, kEmptyDbt) &&
         create_if(kHasDbv, driver.pcDbvExt, {}) && diCloseFile(table);
}

}  // namespace dv
