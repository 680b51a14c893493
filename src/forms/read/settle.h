// From the way an object was left to the next object to read.
#pragma once

#include "core/author/value.h"

namespace dv {

constexpr int kReadEnds = 0;
constexpr int kReadAbandoned = -1;
constexpr int kReadEndsWithKeys = -2;  // the object left holds keys in `onclickkey`

struct MoveRules {
  bool free_jump = true;  // a jump forward does not check the objects that it passes
  bool wrap = false;
};

// `from` is the position just read, or 0 before the first. `jump` is the reader's result: a position to go to, negative
// to stay, or 0 to move by the exit state. Answers a position in the list, or one of the endings above.
int settle(Value list, int from, int jump, MoveRules rules);

// The first position from `from` to before `to` whose object can be entered but not left; 0 for none.
int first_invalid(Value list, int from, int to);

}  // namespace dv
