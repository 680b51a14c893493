// One cursor for each window of the window manager; id 0 is the base screen.
#pragma once

#include <optional>

#include "core/util/scope.h"
#include "terminal/cells/cell.h"

namespace dv {

// The window manager keeps these.
inline int current_window_id = 0;
inline bool sub_windows_in_use = false;

inline constexpr int kCurrentWindow = -1;
inline constexpr int kMostWindows = 4096;

void vgs_tsetcoor(int window_id, CellPos cursor);
std::optional<CellPos> vgs_tgetcoor(int window_id);
// Between the logical cursor and the current window's entry. Restoring happens only while windows are in use.
void vgs_tsavcoor();
void vgs_trescoor();

// Works with the current window's cursor, and leaves it that window's.
class [[nodiscard]] WindowCursor : Pinned {
 public:
  WindowCursor() { vgs_trescoor(); }
  ~WindowCursor() { vgs_tsavcoor(); }
};

}  // namespace dv
