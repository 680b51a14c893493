// What the classes `_tApp` and `_tAppWindow` share.
#pragma once

#include "core/runtime.h"

namespace dv::terminal_app {

inline constexpr Ivar kConsoleSize{"aconsolesi"}, kDesktopSize{"adesktopsi"}, kArguments{"aprgargs"};
inline constexpr Ivar kColumnPixels{"colsizepx"}, kRowPixels{"rowsizepx"}, kDirty{"dirty"}, kFont{"ofont"};

// Positions in the answer of CONSOLESIZE().
enum Metric : int {
  kWindowLeft = 1,
  kWindowTop,
  kWindowRight,
  kWindowBottom,
  kVisibleColumns = 7,
  kVisibleRows,
  kWorkAreaRight = 10,
  kWorkAreaBottom = 12,
  kWidthMm,
  kHeightMm,
  kHorizontalDpi,
  kVerticalDpi,
  kClientWidth,
  kClientHeight,
};

// Live application objects.
inline int _GlobAppLinks = 0;

// The steps of both initialisers. The first two end the process with 101 when the program may not have such an object.
void require_terminal_build(const char* class_name);
void claim_application(const char* class_name);
Value program_arguments();
// Measures the console and makes the standard i/o object.
void start_terminal(Value self);

// Ends the process over a mistake of the procedure that is making the object.
[[noreturn]] void refuse(const std::string& complaint, int exit_code);

}  // namespace dv::terminal_app
