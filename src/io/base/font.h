#pragma once

#include "core/author/class.h"

namespace dv {

// Only such a font has metrics of its own.
inline bool is_gui_font(Value value) { return value.is_a("_gFont"); }

inline constexpr Rule kGuiFontOrNil{.nil_too = true, .test = [](Value, Value font) { return is_gui_font(font); }};

}  // namespace dv
