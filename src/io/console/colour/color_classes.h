// The instance variables of `_Color` and `_ColorPair`, for the subclasses of the i/o modes.
#pragma once

#include "core/author/name.h"

namespace dv::color_object {

inline constexpr Ivar kComponents{"acolor"};  // a triplet
inline constexpr Ivar kInternal{"internal"};  // the subclass's own

inline constexpr Ivar kForeground{"oforegr"}, kBackground{"obackgr"};

}  // namespace dv::color_object
