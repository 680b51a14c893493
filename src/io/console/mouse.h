// The class `_Mouse`, from which the mouse object of each i/o mode derives.
#pragma once

#include "core/author/name.h"

namespace dv::mouse {

inline constexpr Ivar kWarns{"devwarning"};  // about calls that the mode cannot serve
inline constexpr Ivar kCursorShape{"icursshape"}, kCursorVisible{"lcursvisib"};

// In pixels. The key reader of a mode that has a mouse stores it with each mouse key.
struct Click {
  int row = 0, column = 0;
};
inline Click last_click;

}  // namespace dv::mouse
