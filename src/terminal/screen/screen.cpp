#include "terminal/screen/screen.h"

#include <cstdio>

#include "core/runtime.h"
#include "core/status.h"
#include "terminal/device/display.h"

namespace dv {
namespace {

int open_updates = 0;
bool update_due = false;
CellPos visible_cursor;  // on the whole screen, as of the last refresh
CellPos saved_cursor;

CellPos cursor_of(const CellWindow& window) {
  const bool logical = &window == screen.stdscr && window.whole().contains(screen.cursor);
  return window.origin() + (logical ? screen.cursor : window.cursor());
}

int ask_std_io(Name message) { return std_io().is_object() ? send(std_io(), message).integer_or(-1) : -1; }

}  // namespace

CellWindow& require_screen(std::string_view operation) {
  if (screen.stdscr == nullptr) vgs_rte_fatal(Err::warning, std::string(operation) + ": screen capability required");
  return *screen.stdscr;
}

CellRect held_to_screen(const CellRect& region) {
  const auto row = [](int number) { return std::clamp(number, 0, screen.rows - 1); };
  const auto col = [](int number) { return std::clamp(number, 0, screen.cols - 1); };
  return {row(region.top), col(region.left), row(region.bottom), col(region.right)};
}

void direct_output_to(CellWindow& window) {
  screen.stdscr = &window;
  screen.rows = window.rows();
  screen.cols = window.cols();
  screen.cursor = window.cursor();
}

ScreenUpdate::ScreenUpdate() { ++open_updates; }

ScreenUpdate::~ScreenUpdate() {
  if (--open_updates == 0) update_terminal();
}

void vgs_wrefresh(CellWindow* window) {
  if (window == nullptr) {
    std::fflush(stdout);
    return;
  }
  const ScreenUpdate update;
  window->flush_changes_to(screen.curscr);
  visible_cursor = cursor_of(*window);
  update_due = true;
}

void show_window(CellWindow& window) {
  window.touch();
  vgs_wrefresh(&window);
}

void update_terminal() {
  if (screen.deferred || !std::exchange(update_due, false)) return;
  // Not every terminal can hide its cursor; in the corner it is least in the way.
  const CellPos corner{screen.curscr.rows() - 1, screen.curscr.cols() - 1};
  display::paint(screen.curscr, screen.cursor_visible ? visible_cursor : corner, screen.cursor_visible);
}

void DvTui_mark_repaint() { display::invalidate(); }

void DvTui_setpos(CellPos place) {
  if (screen.stdscr == nullptr) return;
  screen.cursor = place;
  screen.stdscr->move_cursor(place);
  DvTui_refresh();
}

bool DvTui_setcursor(bool visible) {
  const bool before = std::exchange(screen.cursor_visible, visible);
  DvTui_setpos(screen.cursor);
  return before;
}

void push_scrpos() { saved_cursor = screen.cursor; }
void pop_scrpos() { DvTui_setpos(saved_cursor); }

int vgmaxrow() { return ask_std_io("maxrow"); }
int vgmaxcol() { return ask_std_io("maxcol"); }

bool vgsInitCurses() {
  if (!std_io().is_object()) return false;
  send(std_io(), "initscreen", true);
  return true;
}

// _T_DISPBEG(): holds the terminal's updates back.
DV_BUILTIN(_t_dispbeg) {
  screen.deferred = true;
  return {};
}

// _T_DISPEND(): shows what was held back.
DV_BUILTIN(_t_dispend) {
  screen.deferred = false;
  DvTui_refresh();
  return {};
}

// _T_DISPCOU(): 1 while updates are held back, else 0.
DV_BUILTIN(_t_dispcou) { return screen.deferred ? 1 : 0; }

// _T_REFRESH(): paints the terminal afresh.
DV_BUILTIN(_t_refresh) {
  CellWindow& window = require_screen("Refresh()");
  DvTui_mark_repaint();
  show_window(window);
  return {};
}

}  // namespace dv
