// APPEND FROM a table. Fields are paired by name, and values converted to the destination's types.
#include <numeric>

#include "core/frame/statement_hook.h"
#include "db/builtins/area/use.h"
#include "db/builtins/command/record_copy.h"
#include "db/builtins/current_table.h"
#include "db/drivers/area/selection.h"
#include "db/drivers/dbfidx/walk.h"
#include "db/drivers/driver_error.h"
#include "db/drivers/info_codes.h"
#include "db/drivers/native_block.h"

namespace dv {
namespace {

constexpr const char* kCommand = "APPEND FROM";

// The source's area is the current one. `entries` receives {read block, write block, whether it is no memo}.
FieldCopy field_copy(Value name, int from, const WorkArea* destination, int to, Value entries) {
  FieldCopy copy{{current_area, from}, {destination, to}};
  const Type source_type = copy.from.read().type(), target_type = copy.to.read().type();
  copy.is_memo = target_type == Type::memo;
  Value reader = call("fieldblock", name);
  const Value writer = call("fieldwblock", name, destination->areaNo);
  if (!same_family(source_type, target_type)) reader = copy.converted = call("__converty", reader, writer);
  entries.append(array_of(reader, writer, !copy.is_memo));
  return copy;
}

// Of the names in the list, or else of the destination's fields, those that both tables have. Their entries take the
// place of the names.
std::vector<FieldCopy> common_fields(Value source, Value destination, Value list) {
  std::vector<int> wanted(list.size() > 0 ? 0 : get(destination, "fcount").integer_or(0));
  std::iota(wanted.begin(), wanted.end(), 1);
  for (const Value name : list.elements()) wanted.push_back(send(destination, "fieldpos", name).integer_or(0));
  list.resize(0);

  std::vector<FieldCopy> fields;
  for (const int to : wanted) {
    const Value name = send(destination, "fieldname", to);
    const int from = to > 0 ? send(source, "fieldpos", name).integer_or(0) : 0;
    if (from > 0) fields.push_back(field_copy(name, from, vgsAreaOfObject(destination), to, list));
  }
  return fields;
}

// The source is walked from where it stands. One that may be the destination ends where it ends now.
Value while_condition(Value source, Value given) {
  const Value limit = given.is_nil() ? Value(vgs_true_block) : as_condition(given);
  if (!send(source, "info", Info::open_elsewhere).is_true()) return limit;
  const double last = get(source, "lastrec").number();
  return native_block([=] { return get(source, "recno").number() <= last && vgsBlockEvalTrue(limit); });
}

}  // namespace

// __DBAPP(cFile, [aFields], [bFor], [bWhile], [nNext], [nRecord], [lRest], [cDriver]): appends another table's records.
DV_PROCEDURE(__dbapp) {
  const Args& args = frame.args;
  if (!table_in_use()) return command_failed(CommandError::no_table, kCommand);
  const CurrentTable destination(kOptional);
  vgs_process_events();
  const Value driver_name = args.has(7) ? args[7] : get(destination, "driver");

  const AreaScope back;
  const Value alias = scratch_alias("__app");
  if (!use_command({.new_area = true, .driver = driver_name, .file = args[0], .alias = alias, .shared = true})) {
    return false;
  }
  const ScratchTable source;
  const Value list = args[1].is_array() ? args[1] : make_array();
  const std::vector<FieldCopy> fields = common_fields(source.driver(), destination, list);
  if (fields.empty()) return command_failed(CommandError::empty_field_list, kCommand);

  CommandScope scope = CommandScope::at(args, 2);
  if (scope.while_condition.is_nil() && !scope.rest.is_true()) send(source.driver(), "gotop");
  scope.while_condition = while_condition(source.driver(), scope.while_condition);
  return copy_records(source.driver(), destination, fields, scope, kCommand);
}

}  // namespace dv
