// WHEN and VALID.
#pragma once

#include "core/author/value.h"

namespace dv {

// `only` asks without acting on the answer: the exit state, the variable and the buffer stay as they are.
enum class Check { and_act, only };

// A variable counts as updated unless it keeps the family of its type and stays equal (==).
bool is_same_value(Value a, Value b);

// GETPREVALIDATE(): leaves the exit state `stay`, `refused`, or `escape` when the READ was killed.
bool may_enter(Value object, Check check = Check::and_act);

// GETPOSTVALIDATE(): assigns a changed buffer, and takes that back when VALID fails.
bool may_leave(Value object, Check check = Check::and_act);

}  // namespace dv
