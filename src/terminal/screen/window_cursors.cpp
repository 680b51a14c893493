#include "terminal/screen/window_cursors.h"

#include <vector>

#include "core/runtime.h"
#include "terminal/screen/screen.h"

namespace dv {
namespace {

std::vector<CellPos> cursors;

std::size_t entry_of(int window_id) { return window_id < 0 ? current_window_id : window_id; }

}  // namespace

void vgs_tsetcoor(int window_id, CellPos cursor) {
  if (window_id > kMostWindows) return;
  const std::size_t entry = entry_of(window_id);
  if (entry >= cursors.size()) cursors.resize(entry + 1);
  cursors[entry] = cursor;
}

std::optional<CellPos> vgs_tgetcoor(int window_id) {
  const std::size_t entry = entry_of(window_id);
  return entry < cursors.size() ? std::optional(cursors[entry]) : std::nullopt;
}

void vgs_tsavcoor() { vgs_tsetcoor(kCurrentWindow, screen.cursor); }

void vgs_trescoor() {
  if (sub_windows_in_use) screen.cursor = vgs_tgetcoor(kCurrentWindow).value_or(screen.cursor);
}

// __TSAVCOOR(): remembers the cursor for the current window.
DV_BUILTIN(__tsavcoor) {
  vgs_tsavcoor();
  return {};
}

// __TRESCOOR(): takes the current window's cursor.
DV_BUILTIN(__trescoor) {
  vgs_trescoor();
  return {};
}

// __TSETCOOR([nWindow], [nRow, nCol]): sets a window's cursor.
DV_BUILTIN(__tsetcoor) {
  const CellPos cursor = args.count() >= 3 ? CellPos{args.integer(1), args.integer(2)} : CellPos{};
  vgs_tsetcoor(args.count() > 0 ? args.integer(0) : kCurrentWindow, cursor);
  return {};
}

}  // namespace dv
