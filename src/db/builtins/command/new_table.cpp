#include "db/builtins/command/new_table.h"

#include "core/runtime.h"
#include "db/builtins/area/use.h"
#include "db/builtins/command/create.h"
#include "db/drivers/driver_error.h"
#include "db/drivers/info_codes.h"

namespace dv {

bool open_new_table(Value source, Value file, Value structure, const char* command, Value alias) {
  if (!create_table(file, structure, {}, send(source, "info", Info::file_mode))) return false;
  return use_command({.new_area = true, .file = file, .alias = alias, .shared = false}) ||
         command_failed(CommandError::cannot_open_target, command, file.text());
}

}  // namespace dv
