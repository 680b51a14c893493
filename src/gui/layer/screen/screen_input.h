// What the screens' translation of keys and mouse events shares with the rest of the layer.
#pragma once

#include "gui/layer/flat/screen.h"

namespace dv {

// What _translateKeyEvent answers for a key that it leaves to the widget.
inline constexpr int kNotTranslated = -99999;

// Scroll Lock (1), Caps Lock (2) or Num Lock (3) as the keyboard has it now; 0 for other n.
int lockKeyState(int n);

}  // namespace dv
