// `_PushButton`: the state of a push button, which its terminal and GUI subclasses draw and press.
#pragma once

#include "core/runtime.h"

namespace dv::push_button {

// The hidden variables that the subclasses share with the base class.
inline constexpr Ivar kCaption{"ccaption"}, kStyle{"cstyle"}, kColors{"ccolorspec"};
inline constexpr Ivar kRow{"nrow"}, kCol{"ncol"}, kHasFocus{"lhasfocus"};
inline constexpr Ivar kDirty{"isdirty"};  // while `init` runs, and after it refused its arguments
inline constexpr Ivar kBuffer{"buffer"};  // pressed

// The class text of the errors, and the answer of `classname`.
inline constexpr const char* kClassName = "PUSHBUTTON";

// A button whose construction failed draws and presses nothing.
inline bool is_ready(Value button) { return !button[kDirty].is_true(); }

}  // namespace dv::push_button
