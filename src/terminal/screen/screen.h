// The character screen: the window that output goes to, the cursor, and when the terminal is brought up to date.
//
// Output changes a window's cells. Refreshing the window copies the changes into `curscr`, the picture of the whole
// screen, and the display paints that picture: at once, or at DISPEND, or when the outermost ScreenUpdate ends.
#pragma once

#include <optional>
#include <string_view>

#include "core/util/scope.h"
#include "core/value/record.h"  // Type::screen has to be declared before `screen`
#include "terminal/cells/cell_window.h"

namespace dv {

struct Screen {
  // The base screen, or the usable area of the selected window. Null until the screen is started.
  CellWindow* stdscr = nullptr;
  CellWindow base{CellRect{}};
  CellWindow curscr{CellRect{}};
  bool in_colour = false;

  Cell cur_attribs = 0;  // added to every character written
  CellPos cursor;        // ROW() and COL(), which may lie past the edge
  bool cursor_visible = true;
  int rows = 25;  // of stdscr, when it was selected
  int cols = 80;

  bool deferred = false;  // between DISPBEGIN and DISPEND, which do not nest
};

inline Screen screen;

// The output window. Without one, fatal error 901 names the operation.
CellWindow& require_screen(std::string_view operation);

// Each edge moved onto the output window.
CellRect held_to_screen(const CellRect& region);

// Makes `window` the output window, with its size and cursor.
void direct_output_to(CellWindow& window);

// Everything refreshed in its scope reaches the terminal as one update. A key wait does not wait for its end.
class [[nodiscard]] ScreenUpdate : Pinned {
 public:
  ScreenUpdate();
  ~ScreenUpdate();
};

// Shows the window's changes over whatever is on the screen. Null only flushes standard output.
void vgs_wrefresh(CellWindow* window);
inline void DvTui_refresh() { vgs_wrefresh(screen.stdscr); }
// Shows all of the window, changed or not.
void show_window(CellWindow& window);
// Paints what is still due, unless DISPBEGIN holds it back.
void update_terminal();

// Something else has written to the terminal: the next update sends the whole picture.
void DvTui_mark_repaint();

void DvTui_setpos(CellPos place);
bool DvTui_setcursor(bool visible);  // answers the state before
void push_scrpos();                  // one slot
void pop_scrpos();

// MAXROW() and MAXCOL() as the standard i/o object answers them; -1 without one.
int vgmaxrow();
int vgmaxcol();
// Has the standard i/o object start the screen afresh. False without one.
bool vgsInitCurses();

}  // namespace dv
