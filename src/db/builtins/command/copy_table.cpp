// COPY TO a new table.
#include "core/frame/statement_hook.h"
#include "core/text/text.h"
#include "db/builtins/area/use.h"
#include "db/builtins/command/create.h"
#include "db/builtins/command/record_copy.h"
#include "db/builtins/current_table.h"
#include "db/drivers/area/selection.h"
#include "db/drivers/driver_error.h"

namespace dv {
namespace {

constexpr const char* kCommand = "COPY TO";

// A new list, without the fields of other areas.
Value own_fields(Value names) {
  const Value own = make_array();
  for (const Value name : names.elements()) {
    const std::string text(name.text_or(""));
    const size_t arrow = text.find("->");
    if (arrow == std::string::npos || vgsFindArea(trimmed(text.substr(0, arrow))) == current_area) {
      own.append(name);
    } else {
      command_failed(CommandError::illegal_field_name, kCommand, text);
    }
  }
  return own;
}

// The target has the named fields in the order of the list, or all of the source's.
std::vector<FieldCopy> paired_fields(Value source, const ScratchTable& target, Value names) {
  std::vector<FieldCopy> fields;
  const int count = get(target.driver(), "fcount").integer_or(0);
  for (int to = 1; to <= count; ++to) {
    const int from = names.size() > 0 ? send(source, "fieldpos", names[to]).integer_or(0) : to;
    fields.push_back({{vgsAreaOfObject(source), from}, {target.area(), to}});
  }
  return fields;
}

}  // namespace

// __DBCOPY(cFile, [aFields], [bFor], [bWhile], [nNext], [nRecord], [lRest], [cDriver]): copies records to a new table.
DV_PROCEDURE(__dbcopy) {
  const Args& args = frame.args;
  vgs_process_events();
  const Value file = snapshot(args[0]);
  const Value names = own_fields(args[1]);
  if (!table_in_use()) return command_failed(CommandError::no_table, kCommand);
  const CurrentTable source(kOptional);
  if (!copy_structure(file, names)) return false;
  const Value driver_name = args.has(7) ? args[7] : get(source, "driver");

  const SourceLock lock(source);
  const AreaScope back;
  const Value alias = scratch_alias("__cpy");
  if (!use_command({.new_area = true, .driver = driver_name, .file = file, .alias = alias, .shared = false})) {
    return command_failed(CommandError::cannot_open_target, kCommand, file.text());
  }
  ScratchTable target;
  const CommandScope scope = CommandScope::at(args, 2);
  const bool copied = copy_records(source, target.driver(), paired_fields(source, target, names), scope, kCommand);
  return target.close() && copied;
}

}  // namespace dv
