// Messages that arrange their arguments, as a task, and then hand over to a command, which works on the current area.
#pragma once

#include <vector>

#include "db/drivers/area/selection.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/walk.h"

namespace dv {

using Values = std::vector<DVvar*>;

constexpr int kScopeArguments = 3;

// Adds FOR, WHILE, NEXT, RECORD and REST.
inline void add_scope(const DbfIdxState& table, Args args, Values& values) {
  const CommandScope scope = diScopeParam(table, args.first(kScopeArguments));
  values.insert(values.end(), {scope.for_condition, scope.while_condition, scope.next, scope.record, scope.rest});
}

// `arrange(table)` answers the command's arguments, or none to make the answer .F.
template <class Arrange>
Value hand_over(Value driver, const char* message, Name command, Arrange arrange) {
  DbfIdxState& table = table_of(driver);
  const TableLink link(table);
  Values values = run_task(table, message, [&] { return arrange(table); });
  // A condition that did not compile must not pass for none.
  if (values.empty() || std::ranges::any_of(values, [](Value value) { return value.is_error(); })) return false;
  const AreaScope here(table.pxArea);
  // A closed table has no area; in an empty one the command says so, and leaves other tables alone.
  if (!table.pxArea) select_free_area();
  return call_with(command, {static_cast<int>(values.size()), values.data()});
}

}  // namespace dv
