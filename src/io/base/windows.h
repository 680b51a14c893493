// The class `_windows`, from which the window manager of each i/o mode derives.
#pragma once

#include "core/author/name.h"

namespace dv {

inline constexpr Ivar kWindowCaptions{"acaption"};  // by window id
inline constexpr Ivar kWindowCoordinates{"awincoord"};

}  // namespace dv
