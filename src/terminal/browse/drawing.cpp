// Drawing a terminal browse: the frame of headings, footings and separator lines, one data row at a time, the colour
// of each cell and the highlight of the cursor cell.
#include "core/global_settings.h"
#include "core/value/display.h"
#include "io/console/positions.h"
#include "terminal/browse/engine.h"
#include "terminal/screen/colours.h"
#include "terminal/screen/output.h"

namespace dv::browse {
namespace {

constexpr size_t kLongestCellText = 255;
enum MemoSetting : int { kEmptyMemoText = 2, kMemoText = 3 };

// The colour item last applied, shared by all browses, so that a row of cells in one colour sets it once.
std::string colour_cache;

std::string item_of(std::string_view colours, int item) {
  for (int i = 0; i < item && !colours.empty(); ++i) {
    const size_t comma = colours.find(',');
    colours = comma == colours.npos ? std::string_view() : colours.substr(comma + 1);
  }
  const std::string_view text = colours.substr(0, colours.find(','));
  return std::string(text);
}

// The colour number that a colour block or the column's defaults give, counted from 0. `answered` takes the length
// of the array that a colour block answered, for the trace.
int column_colour(Value column, CellColour kind, bool use_block, int& answered) {
  const bool cursor_cell = kind == CellColour::cursor_cell;
  if (use_block && column[kColourBlock].is_block() && column[kBlock].is_block()) {
    const Value a = evaluate(column[kColourBlock], Args(1, std::array{evaluate(column[kBlock], {}).record()}.data()));
    answered = a.size();
    if (a.size() < 2) return 0;
    if (kind == CellColour::cursor_row && a.size() >= 3 && a[3].number_or(0) > 0) return held_cell(a[3], 1) - 1;
    return held_cell(cursor_cell ? a[2] : a[1], 1) - 1;
  }
  const Value defaults = column[kDefColour];
  if (!defaults.is_array()) return 0;
  return defaults.size() >= 2 ? held_cell(cursor_cell ? defaults[2] : defaults[1], 0) - 1 : -1;
}

struct Segment {
  bool heading;
  bool separator_line;
  int line;  // of the heading or footing
};

std::string segment_text(Tb tb, const Segment& s, int index, int width, bool first) {
  std::string text;
  if (!s.separator_line) {
    text = heading_part(tb.column(index)[s.heading ? kHeading : kFooting], s.line);
  } else {
    const Ivar which = s.heading ? kHeadSep : kFootSep;
    const Value own = tb.column(index)[which], browse = tb.self[which];
    const std::string pattern = is_filled_text(own) ? own.string() : is_filled_text(browse) ? browse.string() : " ";
    text = first ? std::string() : pattern;
    text.resize(std::max(width, 0), pattern.back());
  }
  text.resize(std::max(width, 0), ' ');
  return text;
}

// The displayed columns, from the first shown to the last visible, without those scrolled out behind frozen ones.
template <class Each>
void for_displayed(Tb tb, Each each) {
  const int last = tb(kRightVisible) == 0 ? right_visible(tb) : tb(kRightVisible);
  for (int i = tb(kFirstColumn) - 1; i < last && i < tb.columns(); ++i) {
    if (!is_hidden(tb, i) && !each(i, i == last - 1)) break;
  }
}

void draw_frame_line(Tb tb, int row, const Segment& s) {
  int a = 0;
  const int first = tb(kFirstColumn) - 1;
  for_displayed(tb, [&](int c, bool is_last) {
    int w = column_width(tb, c, 0);
    if (a + w > tb.width()) return false;
    const int gap = c == first ? 0 : static_cast<int>(column_separator(tb, c).size());
    if (s.separator_line) {
      w = is_last ? tb.width() - a : w + gap;
    } else if (gap > 0) {
      const Value head_colour = tb.column(c)[kHeadColour];
      if (is_filled_text(head_colour)) {
        DvTui_color_to(head_colour.text());
        colour_cache.clear();
      } else {
        set_colour(tb, row, c, CellColour::frame, false);
      }
      put_text(tb, {row, tb.left() + a}, std::string(gap, ' '));
      a += gap;
    }
    set_colour(tb, row, c, s.separator_line ? CellColour::frame : CellColour::ordinary, false);
    const std::string text = segment_text(tb, s, c, w, c == first);
    put_text(tb, {row, tb.left() + a}, text);
    a += static_cast<int>(text.size());
    set_colour(tb, row, c, CellColour::ordinary, false);
    return true;
  });
  if (!s.separator_line && a < tb.width()) put_text(tb, {row, tb.left() + a}, std::string(tb.width() - a, ' '));
}

std::string cell_text(Value v, Value picture, int width) {
  std::string text;
  if (is_filled_text(picture) && v.type() != Type::memo && !v.is_nil()) {
    text = call("transform", v, picture).text_or("");
  } else if (v.type() == Type::memo) {
    text = vgsGlobSettingC(v.is_empty() ? kEmptyMemoText : kMemoText, "<memo>");
  } else if (v.is_text()) {
    text = v.text();
  } else if (v.is_numeric()) {
    return vgs_padstr(vgs_num2str(v.number(), width, v.type() == Type::number ? v->dec : 0), width, ' ', Pad::left);
  } else if (v.is_logical()) {
    text = v.logical() ? "T" : "F";
  } else {
    return vgs_padstr(vgs_var2str(v), width, ' ', Pad::left);
  }
  text.resize(std::min(text.size(), kLongestCellText));
  return vgs_padstr(text, width, ' ', Pad::right);
}

void draw_empty_row(Tb tb, int y) {
  set_colour(tb, y, 0, CellColour::frame, false);
  std::string line;
  if (tb.is(kColSepEof)) {
    const int first = tb(kFirstColumn) - 1;
    for_displayed(tb, [&](int c, bool) {
      const int w = column_width(tb, c, 0);
      if (static_cast<int>(line.size()) + w > tb.width()) return false;
      if (c != first) line += column_separator(tb, c);
      line.append(w, ' ');
      return true;
    });
  }
  line.resize(tb.width(), ' ');
  put_text(tb, {y, tb.left()}, line);
}

}  // namespace

void put_text(Tb tb, CellPos place, std::string_view text) {
  vgs_gmvwaddstr(tb.copy(), place, text);
  vgs_gmvwaddstr(screen.stdscr, place, text);
  if (screen.stdscr != nullptr) screen.cursor = screen.stdscr->cursor();
}

void set_colour(Tb tb, int screen_row, int index, CellColour kind, bool use_block) {
  const void* const browse = tb.self->head();
  DV_TRACE(kTraceDrawing, "%s vgs_tbb_set_color(%p,%d,%d, %d,%d)/%d %s\n", vgs_timestr(), browse, screen_row, index,
           static_cast<int>(kind), use_block, __LINE__, vgsCallstack());
  if (kind == CellColour::forget) return colour_cache.clear();
  int item = 0, answered = -1;
  if (kind != CellColour::frame) {
    const bool in_rect = tb(kRectBottom) >= 0 && tb(kRectTop) <= screen_row && screen_row <= tb(kRectBottom) &&
                         tb(kRectLeft) <= index && index <= tb(kRectRight);
    if (in_rect) {
      item = kind == CellColour::cursor_cell ? tb(kRectFgColour) : tb(kRectBgColour);
    } else if (index >= 0 && index < tb.columns()) {
      item = column_colour(tb.column(index), kind, use_block, answered);
    }
  }
  DV_TRACE(kTraceDrawing, "%s vgs_tbb_set_color(%p,%d,%d, %d,%d)/%d row=%d/%d col=%d/%d index=%d%s\n", vgs_timestr(),
           browse, screen_row, index, static_cast<int>(kind), use_block, __LINE__, screen_row, tb(kRectTop), index,
           tb(kRectLeft), item, (answered < 0 ? std::string() : " arrlength=" + std::to_string(answered)).c_str());
  const Value colours = tb.self[kColours];
  if (!is_filled_text(colours) || item < 0) return;
  const std::string text = item_of(colours.text(), item);
  DV_TRACE(kTraceDrawing, "%s vgs_tbb_set_color(%p,%d,%d, %d,%d)/%d color=%s\n", vgs_timestr(), browse, screen_row,
           index, static_cast<int>(kind), use_block, __LINE__, text.c_str());
  if (text.empty() || text == colour_cache) return;
  DvTui_color_to(text);
  colour_cache = text;
}

void build_frame(Tb tb) {
  const ColourSetting saved = colour_setting();
  colour_cache.clear();
  const int heads = headlines(tb, Lines::heading), feet = headlines(tb, Lines::footing);
  for (int j = 1; j <= heads; ++j) draw_frame_line(tb, tb.top() + j - 1, {true, false, j});
  if (headlines(tb, Lines::heading_separator) > 0) draw_frame_line(tb, tb.top() + heads, {true, true, 0});
  for (int j = 1; j <= feet; ++j) draw_frame_line(tb, tb.bottom() - feet + j, {false, false, j});
  if (headlines(tb, Lines::footing_separator) > 0) draw_frame_line(tb, tb.bottom() - feet, {false, true, 0});
  restore_colours(saved);
}

bool build_line(Tb tb, int row) {
  DV_TRACE(kTraceDrawing, "%s vgs_tbb_buildline(row=%d, color=%d)/%d -beg-\n", vgs_timestr(), row, tb(kRowPos),
           __LINE__);
  const ScopeExit ended([row, tb] {
    DV_TRACE(kTraceDrawing, "%s vgs_tbb_buildline(row=%d, color=%d)/%d -end-\n", vgs_timestr(), row, tb(kRowPos),
             __LINE__);
  });
  const ColourSetting saved = colour_setting();
  const int distance = row - 1 - tb(kDataRow);
  const int moved = skip(tb, distance, SkipMode::plain);
  tb.set(kDataRow, tb(kDataRow) + moved);
  const int y = first_row(tb) + row - 1;
  colour_cache.clear();
  if (moved != distance) {
    draw_empty_row(tb, y);
    restore_colours(saved);
    return true;
  }
  int a = 0;
  const int first = tb(kFirstColumn) - 1;
  for_displayed(tb, [&](int c, bool) {
    const TemporaryScope temporaries;
    const int w = column_width(tb, c, 0);
    if (a + w > tb.width()) return false;
    if (c != first) {
      DV_TRACE(kTraceDrawing, "%s vgs_tbb_buildline(%p, row=%d, color=%d)/%d ii=%d w=%d\n", vgs_timestr(),
               static_cast<const void*>(tb.self->head()), row, tb(kRowPos), __LINE__, c, w);
      const std::string separator = column_separator(tb, c);
      set_colour(tb, y, c, CellColour::frame, false);
      put_text(tb, {y, tb.left() + a}, separator);
      a += static_cast<int>(separator.size());
    }
    DV_TRACE(kTraceDrawing, "%s vgs_tbb_buildline(%p,line=%d, color=%d)/%d row=%d currRow=%d\n", vgs_timestr(),
             static_cast<const void*>(tb.self->head()), row, tb(kRowPos), __LINE__, y, tb(kRowPos));
    const Value column = tb.column(c);
    const std::string text = cell_text(evaluate(column[kBlock], {}), column[kPicture], w);
    set_colour(tb, y, c, row == tb(kRowPos) ? CellColour::cursor_row : CellColour::ordinary, true);
    put_text(tb, {y, tb.left() + a}, text);
    a += w;
    return true;
  });
  if (a < tb.width()) put_text(tb, {y, tb.left() + a}, std::string(tb.width() - a, ' '));
  restore_colours(saved);
  return false;
}

void place_highlight(Tb tb, bool recolour) {
  const int index = tb(kColPos) - 1;
  const CellPos start{first_row(tb) + tb(kRowPos) - 1, column_start(tb, index)};
  const int end = start.col + column_width(tb, index, 0) - 1;
  DV_TRACE(kTraceDrawing, "%s vgs_tbb_hilite()/%d exec=%d start=%d end=%d %s\n", vgs_timestr(), __LINE__, recolour,
           start.col, end, vgsCallstack());
  if (recolour) {
    DvTui_colorwin({start.row, start.col, start.row, end}, screen.stdscr);
  }
  screen.cursor = start;
  if (screen.stdscr != nullptr) screen.stdscr->move_cursor(start);
}

void hilite(Tb tb) {
  DV_TRACE(kTraceDrawing, "%s tb:hilite()/%d -beg- %s\n", vgs_timestr(), __LINE__, vgsCallstack());
  const ScopeExit ended(
      [] { DV_TRACE(kTraceDrawing, "%s tb:hilite()/%d -end- %s\n", vgs_timestr(), __LINE__, vgsCallstack()); });
  if (no_columns(tb)) return;
  const ColourSetting saved = colour_setting();
  colour_cache.clear();
  set_colour(tb, first_row(tb) + tb(kRowPos) - 1, tb(kColPos) - 1, CellColour::cursor_cell, true);
  place_highlight(tb, true);
  colour_cache.clear();
  restore_colours(saved);
}

}  // namespace dv::browse
