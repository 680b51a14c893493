#include "terminal/windows/window_list.h"

#include <algorithm>
#include <bitset>

#include "terminal/screen/screen.h"
#include "terminal/screen/window_cursors.h"

namespace dv {
namespace {

int DvTui_winNextId(const WindowList& windows) {
  std::bitset<kMostWindows + 1> taken;
  for (const TerminalWindow& window : windows.stack) taken.set(window.id);
  for (int id = 1; id <= kMostWindows; ++id) {
    if (!taken[id]) return id;
  }
  return kNoWindow;
}

void make_current(WindowList& windows, TerminalWindow* window) {
  windows.current = window;
  current_window_id = windows.current_id();
  sub_windows_in_use = !windows.stack.empty();
  direct_output_to(window != nullptr ? window->usable() : screen.base);
}

ColourSetting& current_color() {
  WindowList& windows = DvTui_winInit();
  return windows.current != nullptr ? windows.current->color : windows.base_color;
}

CellRect with_shadow(const CellRect& area) { return {area.top, area.left, area.bottom + 1, area.right + 1}; }

// The window will cover all but the strips below and to the right.
void DvTui_winDrawShadow(const TerminalWindow& window) {
  const CellWindow& outer = window.outer;
  screen.curscr.recolour(CellRect::at(outer.origin() + CellPos{1, 1}, outer.rows(), outer.cols()), *window.shadowAttr);
}

}  // namespace

CellRect TerminalWindow::extent() const { return shadowAttr ? with_shadow(outer.area()) : outer.area(); }

int WindowList::highest_id() const {
  return stack.empty() ? kNoWindow : std::ranges::max_element(stack, {}, &TerminalWindow::id)->id;
}

WindowList& DvTui_winInit() {
  // Never destroyed: the screen points into it until the process ends.
  static WindowList& windows =
      *new WindowList{.base_color = colour_setting(), .board = {0, 0, screen.curscr.rows(), screen.curscr.cols()}};
  return windows;
}

int DvTui_winCreate(const CellRect& area) {
  WindowList& windows = DvTui_winInit();
  const int id = DvTui_winNextId(windows);
  if (id == kNoWindow || !screen.curscr.whole().contains(area)) return kNoWindow;
  windows.stack.push_back({.id = id, .outer = CellWindow(area), .color = colour_setting()});
  return id;
}

void DvTui_winSelect(int id) {
  WindowList& windows = DvTui_winInit();
  if (screen.stdscr != nullptr) screen.stdscr->move_cursor(screen.cursor);
  const auto found = std::ranges::find(windows.stack, id, &TerminalWindow::id);
  if (found == windows.stack.end()) return make_current(windows, nullptr);
  windows.stack.splice(windows.stack.end(), windows.stack, found);
  make_current(windows, &*found);
}

bool DvTui_winDelete() {
  WindowList& windows = DvTui_winInit();
  if (windows.current == nullptr) return false;
  windows.stack.remove_if([id = windows.current->id](const TerminalWindow& window) { return window.id == id; });
  make_current(windows, nullptr);
  return true;
}

void DvTui_winSaveColor() { current_color() = colour_setting(); }
void DvTui_winApplyColor() { restore_colours(current_color()); }

void DvTui_winAddShadow() {
  WindowList& windows = DvTui_winInit();
  TerminalWindow* window = windows.current;
  if (window == nullptr || !windows.shadows || !screen.curscr.whole().contains(with_shadow(window->outer.area()))) {
    return;
  }
  const ScopedColour colour(std::string{windows.shadow_color});
  window->shadowAttr = screen.cur_attribs;
}

void DvTui_winCompose() {
  const ScreenUpdate update;
  show_base_screen();
  for (TerminalWindow& window : DvTui_winInit().stack) {
    if (window.shadowAttr) DvTui_winDrawShadow(window);
    show_window(window.outer);
    if (window.inner) show_window(*window.inner);
  }
  DvTui_refresh();
}

void show_base_screen() {
  screen.curscr.fill(screen.curscr.whole(), kBlankCell);  // the base screen may have been cut
  show_window(screen.base);
}

BeneathWindows::BeneathWindows() : cursor_(screen.cursor), base_cursor_(screen.base.cursor()) {
  if (screen.stdscr == nullptr || screen.stdscr == &screen.base) return;
  picture_ = screen.curscr;
  direct_output_to(screen.base);
}

BeneathWindows::~BeneathWindows() {
  if (!picture_) return;
  WindowList& windows = DvTui_winInit();
  for (const TerminalWindow& window : windows.stack) screen.curscr.overwrite_from(picture_->copy_of(window.extent()));
  screen.base.move_cursor(base_cursor_);
  make_current(windows, windows.current);
  DvTui_setpos(cursor_);
  vgs_tsavcoor();
}

}  // namespace dv
