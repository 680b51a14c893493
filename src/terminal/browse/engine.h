// The terminal browse engine: what its files share.
//
// The browse knows its data only through three blocks (skip, go top, go bottom) and the columns' blocks. Movement files
// a request; each `stabilize` draws at most one row, so that a reader can look for keys between steps. Everything is
// drawn twice, on the output window and on the browse's own full-screen copy, from which `invalidate` repaints.
#pragma once

#include <string>

#include "core/trace/trace.h"
#include "forms/browse/browse.h"
#include "io/console/positions.h"
#include "terminal/cells/cell_window.h"

namespace dv::browse {

// Traces the drawing: rows, colours and the highlight.
inline constexpr TraceBits kTraceDrawing = mask2(0x80);

// What the next `stabilize` does.
enum StableState : int {
  kSettled = 0,
  kRedrawCursorRow = 1,
  kRedrawOldRow = 2,
  kRedrawRows = 3,
  kRedrawAll = 4,
  kBottomUp = 1000,        // -(1000 + k): a bottom-up pass draws row k next; -k: a top-down pass does
  kHitBottomMark = 10000,  // added: the pass ends with `hitbottom` set
};

// How a skip measures its distance (see `skip`).
enum class SkipMode : int { report = 1, measure = 0, align = -1, plain = -2 };

// The counts of the frame, by kind.
enum class Lines : int {
  heading = 0,
  footing = 1,
  heading_separator = 2,
  footing_separator = 3,
  above = 10,
  below = 11,
  all = 12,
};

// The colour kinds of a cell.
enum class CellColour : int { ordinary = 0, cursor_cell = 1, forget = 2, frame = 3, cursor_row = 4 };

// What the engine reads and writes of a browse, by name.
struct Tb {
  Value self;

  // Through the properties a program may have stored any number: the engine takes each held to the cells' range.
  int operator()(Ivar v) const { return held_cell(self[v], 0); }
  void set(Ivar v, int n) const { self[v] = n; }
  bool is(Ivar v) const { return self[v].is_true(); }
  void set_flag(Ivar v, bool on) const { self[v] = on; }

  int columns() const { return (*this)(kColCount); }
  Value column(int index) const { return self[kColumns][index + 1]; }  // 0-based, as the engine counts
  // The corners, held to the screen: through `ntop` and its kin a program may have stored any number in them.
  CellRect area() const;
  int top() const { return area().top; }
  int left() const { return area().left; }
  int bottom() const { return area().bottom; }
  int right() const { return area().right; }
  int width() const { return area().cols(); }
  CellWindow* copy() const;
};

// A character value that is not empty: the only texts that headings, separators and pictures take.
inline bool is_filled_text(Value v) { return v.is_text() && v.type() != Type::memo && !v.text().empty(); }

// Layout (the frame counts, widths and positions).
int headlines(Tb tb, Lines kind);
int first_row(Tb tb);
int data_rows(Tb tb);
std::string column_separator(Tb tb, int index);
int column_width(Tb tb, int index, int mode);  // mode 0, 1 with the separator, 2 the data alone
int column_start(Tb tb, int index);
int right_visible(Tb tb);
bool is_hidden(Tb tb, int index);                // scrolled out behind the frozen columns
std::string heading_part(Value text, int line);  // counted from 1; "" beyond the last

// Drawing.
void build_frame(Tb tb);
bool build_line(Tb tb, int row);  // true when the data ran out before the row
void set_colour(Tb tb, int screen_row, int index, CellColour kind, bool use_block);
void place_highlight(Tb tb, bool recolour);
void hilite(Tb tb);
void put_text(Tb tb, CellPos place, std::string_view text);  // on both windows

// The data source and the requests.
Value evaluate(Value block, Args args);
int skip(Tb tb, int n, SkipMode mode);
void go_top_block(Tb tb);
void go_bottom_block(Tb tb);
void request(Tb tb, int code);
int stable_state(Tb tb);  // without the HitBottom mark
bool has_mark(Tb tb);
void set_state(Tb tb, int state, bool marked);
void normalize(Tb tb, bool keep_column);
bool no_columns(Tb tb);  // raises 320
bool step_row(Tb tb, bool down);
void drop_colour_rect(Tb tb);
void align(Tb tb);  // the data source onto the cursor row

// A browse over the current work area, whose record may go hidden under it (see hidden_rows.cpp).
bool reads_work_area(Tb tb);
// Who takes the row of a hidden record that the data source stands on.
enum class Handover { none, next, previous };
// Before a vertical move, or a pass that draws every row.
Handover hand_over_hidden_row(Tb tb);

// Members, by the files that define them.
void define_vertical(Class& c);
void define_drawing_members(Class& c);
void define_horizontal(Class& c);

}  // namespace dv::browse
