// Stabilisation and the vertical moves of the terminal browse. A move only files a request; `stabilize` does the
// drawing, one row per step, from the end nearer to where the data source stands.
#include "core/frame/statement_hook.h"
#include "core/trace/trace.h"
#include "terminal/browse/engine.h"
#include "terminal/screen/screen.h"

namespace dv::browse {
namespace {

constexpr TraceBits kTraceHitBottom = mask1(0x08);
constexpr int kLongSkip = 1000;

void highlight(Tb tb) {
  if (!tb.is(kAutoLite)) return place_highlight(tb, false);
  DV_TRACE(kTraceDrawing, "%s tb:stabilize()/%d %s\n", vgs_timestr(), __LINE__, vgsCallstack());
  hilite(tb);
}

struct Step {
  int next;
  bool pulled_back = false;  // the data ran out above the cursor
};

Step top_down(Tb tb, int k, int rows) {
  if (k > rows) return {kSettled};
  Step step{-(k + 1)};
  if (build_line(tb, k) && k > 1 && tb(kRowPos) > k - 1) {
    tb.set(kRowPos, k - 1);
    step.pulled_back = true;
    DV_TRACE(kTraceHitBottom, "_tTBrowse:Stabilize(): HitBottom set %s\n", vgsCallstack());
    build_line(tb, tb(kRowPos));
  }
  if (k == rows) highlight(tb), step.next = kSettled;
  return step;
}

Step bottom_up(Tb tb, int k) {
  if (k <= 0) return {kSettled};
  if (build_line(tb, k)) {
    const int row = tb(kRowPos);
    tb.set(kRowPos, 1);
    align(tb);
    tb.set(kRowPos, row);
    return {kRedrawRows};
  }
  if (k == 1) return highlight(tb), Step{kSettled};
  return {-(kBottomUp + k - 1)};
}

Step work(Tb tb, int state) {
  const int rows = data_rows(tb);
  switch (state) {
    case kRedrawAll: build_frame(tb); [[fallthrough]];
    case kRedrawRows:
      if (rows <= 0) return {kSettled};
      if (tb(kDataRow) < rows / 2) return build_line(tb, 1), Step{-2};
      return build_line(tb, rows), Step{-(kBottomUp + rows)};
    case kRedrawOldRow: build_line(tb, tb(kOldRow)); [[fallthrough]];
    case kRedrawCursorRow:
      if (build_line(tb, tb(kRowPos))) return {kSettled};
      [[fallthrough]];
    case kSettled: highlight(tb); return {kSettled};
    default: return state >= -kBottomUp ? top_down(tb, -state, rows) : bottom_up(tb, -state - kBottomUp);
  }
}

// One step. A HitBottom that a move left pending is kept apart from the state, so that a redraw pass is finished
// before the browse counts as stable.
Value stabilize(Method& m) {
  const Tb tb{m.self};
  if (!tb.self[kSkipBlock].is_block()) {
    vgs_rte(Err::illegal_instance, "Tbrowse:SkipBlock required");
    return false;
  }
  if (no_columns(tb)) return false;
  if (const int pending = stable_state(tb); pending == kRedrawRows || pending >= kRedrawAll) hand_over_hidden_row(tb);
  const int before = tb(kState);
  set_state(tb, std::min(stable_state(tb), int{kRedrawAll}), false);
  bool marked = before > kHitBottomMark / 2;
  const bool hit_before = tb.is(kHitBottom);
  int state = marked ? before - kHitBottomMark : before;
  normalize(tb, false);
  const Step step = work(tb, std::min(state, int{kRedrawAll}));
  state = step.next == -kBottomUp ? kSettled : step.next;
  marked |= has_mark(tb);
  set_state(tb, state, marked && state != kSettled);
  if (state == kSettled) {
    tb.set_flag(kStable, true);
    align(tb);
    highlight(tb);
    skip(tb, 0, SkipMode::plain);
  }
  const bool hit = marked || step.pulled_back;
  tb.set_flag(kHitBottom, hit);
  if (hit != hit_before)
    DV_TRACE(kTraceHitBottom, "_tTBrowse:Stabilize(): HitBottom set to %d %s\n", hit, vgsCallstack());
  DvTui_refresh();
  return tb.is(kStable);
}

// Stabilises until stable; a step that fails with an error (no skip block, no columns) ends it.
Value force_stable(Method& m) {
  for (Loop step;; step.release_temporaries()) {
    vgs_lastRte = Err::none;
    if (send(m.self, "stabilize").is_true() || vgs_lastRte != Err::none) break;
  }
  return m.self;
}

void move_rect(Tb tb, int by) {
  if (tb(kRectBottom) < 0) return;
  const int first = first_row(tb), last = first + data_rows(tb) - 1;
  tb.set(kRectTop, tb(kRectTop) + by);
  if (by < 0) {
    tb.set(kRectBottom, tb(kRectBottom) + by);
    if (tb(kRectBottom) < first) return drop_colour_rect(tb);
    if (tb(kRectTop) < first) tb.set(kRectTop, first);
  } else {
    if (tb(kRectTop) > last) return drop_colour_rect(tb);
    if (tb(kRectBottom) + 1 <= last) tb.set(kRectBottom, tb(kRectBottom) + 1);
  }
}

// From a hidden record the next one has come up to the cursor row: that is the move. Where none follows, the cursor is
// on the record before, and at the bottom.
Value down(Method& m) {
  const Tb tb{m.self};
  normalize(tb, false);
  switch (hand_over_hidden_row(tb)) {
    case Handover::next: return tb.set_flag(kHitTop, false), m.self;
    case Handover::previous: return request(tb, kHitBottomMark), m.self;
    case Handover::none: break;
  }
  if (skip(tb, 1, SkipMode::measure) != 1) return request(tb, kHitBottomMark), m.self;
  skip(tb, -1, SkipMode::measure);
  skip(tb, 0, SkipMode::align);
  if (tb(kRowPos) == data_rows(tb)) move_rect(tb, -1);
  tb.set_flag(kHitTop, false);
  if (!step_row(tb, true) && skip(tb, 1, SkipMode::report) != 0) request(tb, kRedrawRows);
  request(tb, kRedrawOldRow);
  return m.self;
}

Value up(Method& m) {
  const Tb tb{m.self};
  normalize(tb, false);
  tb.set_flag(kHitBottom, false);
  // A hidden first record on the first row stays where nothing lies above it. The record before a hidden last one has
  // the cursor already.
  if (tb(kRowPos) > 1 && hand_over_hidden_row(tb) == Handover::previous) return m.self;
  if (step_row(tb, false)) return m.self;
  if (skip(tb, -1, SkipMode::report) == 0) {
    tb.set_flag(kHitTop, true);
  } else {
    if (tb(kRowPos) == 1) move_rect(tb, 1);
    request(tb, kRedrawRows);
  }
  return m.self;
}

// Without a block for the end, long skips walk there. A skip block that never runs dry cannot be walked to its end:
// the break key is served between the skips, an error ends the walk as it ends ForceStable, and so does a walk past
// more rows than an integer counts.
void walk_to_end(Tb tb, bool bottom) {
  const int step = bottom ? kLongSkip : -kLongSkip;
  int64_t walked = 0;
  vgs_lastRte = Err::none;
  for (Loop pass;; pass.release_temporaries()) {
    const int64_t moved = std::abs(int64_t{skip(tb, step, SkipMode::plain)});
    if (moved < kLongSkip) return;
    _vgs_check_event(current_frame->line, false);
    if (vgs_lastRte != Err::none) return;
    walked += moved;
    if (walked >= INT32_MAX) {
      vgs_rte(Err::illegal_value, format("Tbrowse:%s() the skip block finds no end", bottom ? "GoBottom" : "GoTop"));
      return;
    }
  }
}

void go_end(Tb tb, bool bottom) {
  normalize(tb, false);
  tb.set_flag(kHitBottom, false);
  tb.set_flag(kHitTop, false);
  if (!tb.self[bottom ? kGoBottomBlock : kGoTopBlock].is_block()) walk_to_end(tb, bottom);
  bottom ? go_bottom_block(tb) : go_top_block(tb);
  drop_colour_rect(tb);
  request(tb, kRedrawRows);
  tb.set(kRowPos, bottom ? data_rows(tb) : 1);
}

Value go_top(Method& m) { return go_end({m.self}, false), m.self; }
Value go_bottom(Method& m) { return go_end({m.self}, true), m.self; }

Value page_down(Method& m) {
  const Tb tb{m.self};
  if (tb.is(kHitBottom)) {
    DV_TRACE(kTraceHitBottom, "_tTBrowse:PageDown(): HitBottom is already set %s\n", vgsCallstack());
    return m.self;
  }
  normalize(tb, false);
  hand_over_hidden_row(tb);
  tb.set_flag(kHitTop, false);
  tb.set_flag(kHitBottom, false);
  if (skip(tb, 1, SkipMode::measure) != 1) return request(tb, kHitBottomMark), m.self;
  skip(tb, -1, SkipMode::measure);
  const int rows = data_rows(tb), far = 2 * rows - tb(kRowPos);
  const int reached = skip(tb, far, SkipMode::measure);
  if (reached != far) return go_end(tb, true), m.self;
  const int back = rows - reached;
  if (skip(tb, back, SkipMode::measure) != back) {
    tb.set(kDataRow, rows - 1 - reached);
    back == tb(kRowPos) ? request(tb, kHitBottomMark) : tb.set(kRowPos, back);
  }
  request(tb, kRedrawRows);
  return m.self;
}

Value page_up(Method& m) {
  const Tb tb{m.self};
  if (tb.is(kHitTop)) return m.self;
  hand_over_hidden_row(tb);
  const int rows = data_rows(tb), far = -rows - tb(kRowPos);
  tb.set_flag(kHitTop, false);
  tb.set_flag(kHitBottom, false);
  if (skip(tb, -1, SkipMode::measure) != -1) return tb.set_flag(kHitTop, true), m.self;
  skip(tb, 1, SkipMode::measure);
  const int reached = skip(tb, far, SkipMode::report);
  if (reached != far) return go_end(tb, false), m.self;
  const int back = -rows - reached;
  normalize(tb, false);
  if (skip(tb, back, SkipMode::report) != back) {
    tb.set(kDataRow, 0);
    tb(kRowPos) == 1 ? tb.set_flag(kHitTop, true) : tb.set(kRowPos, 1);
  }
  request(tb, kRedrawRows);
  return m.self;
}

Value refresh_all(Method& m) {
  const Tb tb{m.self};
  const int row = tb(kRowPos);
  normalize(tb, false);
  tb.set(kRowPos, 1);
  align(tb);
  tb.set(kRowPos, row);
  tb.set_flag(kHitBottom, false);
  tb.set_flag(kHitTop, false);
  drop_colour_rect(tb);
  request(tb, kRedrawAll);
  return m.self;
}

Value refresh_current(Method& m) {
  const Tb tb{m.self};
  normalize(tb, false);
  drop_colour_rect(tb);
  request(tb, kRedrawCursorRow);
  return m.self;
}

// Repaints the browse area from the copy, without the data source.
Value invalidate(Method& m) {
  const Tb tb{m.self};
  CellWindow* const copy = tb.copy();
  if (copy != nullptr && screen.stdscr != nullptr) {
    for (int row = tb.top(); row <= tb.bottom(); ++row) {
      for (int col = tb.left(); col <= tb.right(); ++col) screen.stdscr->put({row, col}, copy->at({row, col}));
    }
    screen.stdscr->touch();
    DvTui_refresh();
  }
  DV_TRACE(kTraceDrawing, "%s tb:stabilize()/%d %s\n", vgs_timestr(), __LINE__, vgsCallstack());
  hilite(tb);
  return m.self;
}

}  // namespace

void define_vertical(Class& c) {
  c.method("stabilize", stabilize)
      .method("forcestable", force_stable)
      .method("forcestabl", force_stable)
      .method("down", down)
      .method("up", up)
      .method("pagedown", page_down)
      .method("pageup", page_up)
      .method("gotop", go_top)
      .method("gobottom", go_bottom)
      .method("refreshall", refresh_all)
      .method("refreshcurrent", refresh_current)
      .method("refreshcur", refresh_current)
      .method("invalidate", invalidate);
}

}  // namespace dv::browse
