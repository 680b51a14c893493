// ALERT() on the terminal: a message in a box, over a row of buttons that are the prompts of a MENU TO.
#pragma once

#include "core/author/value.h"

namespace dv {

// What _T_ALERT() answers when it needs a window of its own and gets none.
inline constexpr int kAlertHasNoWindow = -2;

// The array of lines that a message argument stands for.
Value alert_lines(Value message);

}  // namespace dv
