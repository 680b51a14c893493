// The scope of a record-set command, in its two forms: as a command has it, and as a driver's message takes it.
#pragma once

#include "core/author/args.h"

namespace dv {

// FOR, WHILE, NEXT, RECORD, REST. Each is NIL when the command lacks the clause.
struct CommandScope {
  Value for_condition = {}, while_condition = {}, next = {}, record = {}, rest = {};

  // The five arguments from `first` on.
  static CommandScope at(Args args, int first) {
    return {args[first], args[first + 1], args[first + 2], args[first + 3], args[first + 4]};
  }
};

struct MessageScope {
  Value for_condition, while_condition;
  Value range;  // NIL: all records; a number: the next so many; .T.: the rest
};

// RECORD wins over NEXT, and NEXT over REST. RECORD moves the driver there, and becomes NEXT 1.
MessageScope vgsScopeParam(const CommandScope& scope, Value driver);

// DBEVAL() on a driver's table: the answer of its `eval`.
Value eval_in_scope(Value driver, Value step, const CommandScope& scope);

}  // namespace dv
