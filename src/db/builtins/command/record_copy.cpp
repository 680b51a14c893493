#include "db/builtins/command/record_copy.h"

#include "core/file/sharing.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/driver_error.h"
#include "db/drivers/info_codes.h"
#include "db/drivers/native_block.h"

namespace dv {
namespace {

constexpr int kSettingLockCopiedTable = 193;

bool copy_record(Value source, Value target, const std::vector<FieldCopy>& fields, const char* command) {
  if (!send(target, "append", true).is_true()) return command_failed(CommandError::cannot_append, command);
  for (const FieldCopy& field : fields) {
    const Value value = field.converted.is_block() ? Value(vgsBlockEval(field.converted)) : field.from.read();
    if (field.is_memo && value.is_text() && value.text().empty()) continue;
    if (!field.to.write(value)) return false;
  }
  return !get(source, "deleted").is_true() || send(target, "delete").is_true();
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
