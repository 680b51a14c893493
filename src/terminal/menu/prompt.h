// What the files of the class `_tPrompt` share.
#pragma once

#include "core/runtime.h"
#include "terminal/cells/cell.h"

namespace dv::menu {

inline constexpr Ivar kVariableBlock{"bblock"};
inline constexpr Ivar kStartAssigned{"lassigned"};  // the menu starts on its current item, not on the first
inline constexpr Ivar kAllowsNested{"lenableclo"};  // a PROMPT in a key's action begins a menu of its own
inline constexpr Ivar kSpaceChooses{"selectbysp"};

CellPos place_of(Value item);

// Gives the cursor its shape back at the end of the scope.
class [[nodiscard]] KeptCursorShape : Pinned {
 public:
  KeptCursorShape() : shape_(call("setcursor").integer_or(1)) {}
  ~KeptCursorShape() {
    without_break([this] { restore(); });
  }

  void restore() const { call("setcursor", shape_); }

 private:
  int shape_;
};

// menuto([bVariable]): the number of the chosen item; 0 after Esc or the time limit; -1 when none can be current.
Value menuto(Method& m);

}  // namespace dv::menu
