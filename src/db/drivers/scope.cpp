#include "db/drivers/scope.h"

#include "core/runtime.h"

namespace dv {

MessageScope vgsScopeParam(const CommandScope& scope, Value driver) {
  MessageScope folded{scope.for_condition, scope.while_condition, {}};
  if (!scope.rest.is_nil()) folded.range = scope.rest;
  if (!scope.next.is_nil() && scope.next.is_numeric_or_logical()) folded.range = scope.next;
  if (!scope.record.is_nil() && scope.record.is_numeric()) {
    send(driver, "goto", scope.record);
    folded.range = vgs_int_one;
  }
  return folded;
}

Value eval_in_scope(Value driver, Value step, const CommandScope& scope) {
  const MessageScope folded = vgsScopeParam(scope, driver);
  return send(driver, "eval", step, folded.for_condition, folded.while_condition, folded.range);
}

}  // namespace dv
