// What the classes `_gApp` and `_gAppWindow` share.
#pragma once

#include "core/runtime.h"

namespace dv::gui_app {

inline constexpr Ivar kArguments{"aprgargs"}, kColumnPixels{"colsizepx"}, kRowPixels{"rowsizepx"}, kFont{"ofont"};
inline constexpr Ivar kWindowFont{"ofontwin"}, kAttributes{"winattrib"}, kMouseColumn{"nmcol"}, kMouseRow{"nmrow"};

// The bits of `attrib`, the window attributes. The status bar is there unless asked away.
enum WindowAttribute : int {
  kMenuBarAttribute = 1,
  kMdiAttribute = 2,
  kToolBarAttribute = 4,
  kNoStatusBarAttribute = 8,
  kReservedAttribute = 16,
};
inline constexpr int kDefaultAttributes = kMenuBarAttribute;

// Live application objects.
inline int _GlobAppLinks = 0;

// Ends the process, saying why, when the program was not built for GUI mode, when GUI mode already runs, or when
// the toolkit cannot start (no display).
void start_gui(const char* class_name);
Value program_arguments();

// Measures a cell of the application's font.
void measure_cells(Value self);

}  // namespace dv::gui_app
