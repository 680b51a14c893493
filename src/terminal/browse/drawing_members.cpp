// The drawing members of the terminal browse: highlight, colour rectangle, column width and configuration.
#include "core/trace/trace.h"
#include "io/console/positions.h"
#include "terminal/browse/engine.h"
#include "terminal/screen/colours.h"

namespace dv::browse {
namespace {

constexpr int kNoColumn = -99;
constexpr int kRectEdges = 4, kRectColours = 2;

Value hilite_member(Method& m) {
  hilite({m.self});
  return m.self;
}

Value dehilite_member(Method& m) {
  const Tb tb{m.self};
  DV_TRACE(kTraceDrawing, "%s tb:dehilite()/%d -beg- %s\n", vgs_timestr(), __LINE__, vgsCallstack());
  const ScopeExit ended(
      [] { DV_TRACE(kTraceDrawing, "%s tb:dehilite()/%d -end- %s\n", vgs_timestr(), __LINE__, vgsCallstack()); });
  if (no_columns(tb)) return m.self;
  const ColourSetting saved = colour_setting();
  set_colour(tb, 0, 0, CellColour::forget, false);
  set_colour(tb, first_row(tb) + tb(kRowPos) - 1, tb(kColPos) - 1, CellColour::ordinary, true);
  place_highlight(tb, true);
  set_colour(tb, 0, 0, CellColour::forget, false);
  restore_colours(saved);
  return m.self;
}

bool all_numeric_or_logical(Value array, int count) {
  for (int i = 1; i <= count; ++i) {
    if (!array[i].is_numeric_or_logical()) return false;
  }
  return true;
}

// colorrect(aRect, aColours): data rows and column numbers, and the colour numbers of ordinary and highlighted cells.
Value colour_rect(Method& m) {
  const Tb tb{m.self};
  const Value rect = m.args[1], colours = m.args[2];
  if (m.args.count() < 3 || rect.size() < kRectEdges || colours.size() < kRectColours) return m.self;
  if (!all_numeric_or_logical(rect, kRectEdges) || !all_numeric_or_logical(colours, kRectColours) ||
      !m.self[kColours].is_text()) {
    vgs_rte(Err::argument_type, "in object method COLORRECT()");
    return m.self;
  }
  const auto held = [](Value number) { return number.is_logical() ? number.integer() : held_cell(number, 0); };
  const int first = first_row(tb);
  const int top = first + held(rect[1]) - 1, left = held(rect[2]) - 1;
  const int bottom = first + held(rect[3]) - 1, right = held(rect[4]) - 1;
  if (top > bottom || left > right || top < 0 || left < 0) return m.self;
  tb.set(kRectTop, top);
  tb.set(kRectLeft, left);
  tb.set(kRectBottom, bottom);
  tb.set(kRectRight, right);
  tb.set(kRectBgColour, held(colours[1]) - 1);
  tb.set(kRectFgColour, held(colours[2]) - 1);
  normalize(tb, false);
  const int row = tb(kRowPos);
  tb.set(kRowPos, 1);
  align(tb);
  tb.set(kRowPos, row);
  tb.set_flag(kHitBottom, false);
  tb.set_flag(kHitTop, false);
  request(tb, kRedrawAll);
  return send(m.self, "forcestable");
}

Value column_width_member(Method& m) {
  const Tb tb{m.self};
  if (no_columns(tb)) return 0;
  const int n = m.args.is_numeric(1) ? m.args.integer(1) : tb(kColPos);
  return n < 1 || n > tb.columns() ? kNoColumn : column_width(tb, n - 1, 0);
}

Value configure(Method& m) {
  const Tb tb{m.self};
  if (no_columns(tb)) return m.self;
  if (tb(kTop) < 0) tb.set(kTop, 0);
  if (tb(kLeft) < 0) tb.set(kLeft, 0);
  for (int i = 0; i < tb.columns(); ++i) tb.column(i)[kWidth] = 0;
  request(tb, kRedrawAll);
  return m.self;
}

}  // namespace

void define_drawing_members(Class& c) {
  c.method("hilite", hilite_member)
      .method("dehilite", dehilite_member)
      .method("colorrect", colour_rect, 2)
      .method("colwidth", column_width_member, 1)
      .method("configure", configure);
}

}  // namespace dv::browse
