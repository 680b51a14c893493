// Saving and restoring groups of settings around an operation.
#include "core/runtime.h"
#include "core/settings.h"

namespace dv {
namespace {

// One array for each __PUSHFLAG, holding the argument lists of the SET() calls that undo it.
Value flag_stack() {
  static constinit Static stack;
  if (!stack.is_array()) stack = make_array();
  return stack;
}

void apply(Value request, Value undo) {
  const auto item = [&](int position) { return position <= request.size() ? Value(request[position]) : Value(); };
  if (!item(1).is_numeric()) return;
  const auto setting = static_cast<Set>(item(1).integer());

  if (setting == Set::print && item(2).is_logical()) {
    undo.append(array_of(setting, call("set", setting, item(2)), false));
  } else if (setting == Set::extrafile && item(2).is_text()) {
    const bool was_on = flags.extra;
    undo.append(array_of(setting, call("set", setting, item(2), item(3)), true));
    undo.append(array_of(Set::extra, was_on, Value()));
    call("set", Set::extra, true);
  } else {
    // The file that output went to before is taken up again, never emptied.
    const bool names_file = setting == Set::altfile || setting == Set::extrafile || setting == Set::printfile;
    undo.append(array_of(setting, call("set", setting, item(2), item(3)), names_file ? Value(true) : item(3)));
  }
}

}  // namespace

// __PUSHFLAG({{nSet, xValue, [xThird]}, ...}): changes settings until __POPFLAGS().
DV_PROCEDURE(__pushflag) {
  const Value undo = make_array();
  flag_stack().append(undo);  // first, so that a BREAK half-way can still be undone
  for (Value request : frame.args[0].elements()) apply(snapshot(request), undo);
  return {};
}

// __POPFLAGS(): undoes the last __PUSHFLAG(), if there is one.
DV_PROCEDURE(__popflags) {
  const Value stack = flag_stack();
  if (stack.size() == 0) return {};
  const Value undo = snapshot(stack[stack.size()]);
  stack.resize(stack.size() - 1);
  for (Value entry : undo.elements()) call("set", entry[1], entry[2], entry[3]);
  return {};
}

}  // namespace dv
