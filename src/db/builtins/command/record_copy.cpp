#include "db/builtins/command/record_copy.h"

#include "core/file/sharing.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/driver_error.h"
#include "db/drivers/info_codes.h"
#include "db/drivers/native_block.h"
#include "db/engine/index/maintenance.h"
#include "db/engine/lock/internal_lock.h"
#include "db/engine/table/records.h"

namespace dv {
namespace {

constexpr int kSettingLockCopiedTable = 193;

// An append that a write refused has been reported with the file and the system's reason; any other was refused a lock.
bool append_to(Value target, const char* command) {
  vgs_lastRte = Err::none;
  if (send(target, "append", true).is_true()) return true;
  return vgs_lastRte != Err::file_write && command_failed(CommandError::cannot_append, command);
}

bool fill_record(Value source, Value target, const std::vector<FieldCopy>& fields) {
  for (const FieldCopy& field : fields) {
    const Value value = field.converted.is_block() ? Value(vgsBlockEval(field.converted)) : field.from.read();
    if (field.is_memo && value.is_text() && value.text().empty()) continue;
    if (!field.to.write(value)) return false;
  }
  return !get(source, "deleted").is_true() || send(target, "delete").is_true();
}

// The filled record is written at once, so that a full disk is met while the record can still be taken back. One that
// cannot be filled or written, as when its memo finds no room, is taken back where the table allows that.
bool settle_record(Value target, bool filled) {
  DbfIdxState* table = find_table(target);
  if (!table) return filled;
  const WriteLock lock(*table, "APPEND FROM");
  if (filled && lock && put_rec(*table) != Stored::failed) return true;
  withdraw_new_record(*table);
  return false;
}

bool copy_record(Value source, Value target, const std::vector<FieldCopy>& fields, const char* command) {
  return append_to(target, command) && settle_record(target, fill_record(source, target, fields));
}

}  // namespace

bool copy_records(Value source, Value target, const std::vector<FieldCopy>& fields, const CommandScope& scope,
                  const char* command) {
  GatheredCommand gathered(target);
  bool failed = false;
  const Value step = native_block([&] {
    failed = failed || !copy_record(source, target, fields, command);
    return failed ? send(source, "abort") : Value();
  });
  const bool walked = eval_in_scope(source, step, scope).is_true();
  return gathered.finish() && walked && !failed;
}

SourceLock::SourceLock(Value driver) : driver_(driver), wait_(vgsGetAutoLock()) {
  const bool wanted = wait_ > kAutoLockOff && vgsGlobSettingL(kSettingLockCopiedTable, false);
  if (!wanted || !get(driver, "shared").is_true() || send(driver, "info", Info::file_locked).is_true()) return;
  held_ = call("autoflock", driver, wait_).is_true();
}

SourceLock::~SourceLock() {
  if (held_) without_break([this] { call("autounlock", driver_, wait_); });
}

}  // namespace dv
