// The horizontal moves of the terminal browse: the cursor between columns, and the scrolling columns sideways past the
// frozen ones, which always stay.
#include "terminal/browse/engine.h"

namespace dv::browse {
namespace {

enum class ColumnStep { right, left, home };
enum PanResult : int { kPanNone = 0, kPanned = 1, kPanPastEnd = 2 };

bool step_column(Tb tb, ColumnStep direction) {
  const int frozen = tb(kFreeze), left = tb(kLeftVisible), pos = tb(kColPos);
  switch (direction) {
    case ColumnStep::right:
      if (pos >= right_visible(tb)) return false;
      tb.set(kColPos, pos + 1);
      break;
    case ColumnStep::left:
      if ((frozen != 0 && left != frozen + 1 && left == pos) || pos == tb(kFirstColumn)) return false;
      tb.set(kColPos, pos - 1);
      break;
    case ColumnStep::home: tb.set(kColPos, left); break;
  }
  request(tb, kRedrawOldRow);
  return true;
}

// One scroll by a column. To the right it goes on until one more column shows at the right edge; to the left as far
// as the right edge stays where the first step put it.
int pan(Tb tb, bool right) {
  int left = tb(kLeftVisible), first = tb(kFirstColumn);
  const int frozen = tb(kFreeze), count = tb.columns(), right_before = tb(kRightVisible);
  if (left == 0) return kPanNone;
  int edge = right_before != 0 ? right_before : right_visible(tb);
  const auto at_left_end = [&] { return (frozen != 0 && left == frozen + 1) || (frozen == 0 && first == 1); };
  const auto store = [&] {
    tb.set(kLeftVisible, left);
    tb.set(kFirstColumn, first);
    edge = right_visible(tb);
    tb.set(kRightVisible, edge);
  };
  int previous = 0;
  bool first_pass = true;
  do {
    if (right) {
      if (edge >= count) return kPanNone;
      if (frozen == 0) ++first;
      ++left;
    } else {
      if (at_left_end()) return kPanNone;
      if (frozen == 0) --first;
      --left;
    }
    store();
    if (!right && std::exchange(first_pass, false)) previous = edge;
  } while (right ? edge == right_before && left < count && edge < count
                 : !at_left_end() && left != 0 && edge == previous);
  if (!right && edge != previous) {
    if (frozen == 0) ++first;
    ++left;
    store();
  }
  if (left > count) return kPanPastEnd;
  request(tb, kRedrawAll);
  return kPanned;
}

// Every member sets out from a normalised browse.
template <void (*kMove)(Tb)>
Value member(Method& m) {
  const Tb tb{m.self};
  normalize(tb, false);
  kMove(tb);
  return m.self;
}

void right(Tb tb) {
  if (!step_column(tb, ColumnStep::right) && pan(tb, true) != kPanNone) step_column(tb, ColumnStep::right);
}

void pan_left(Tb tb) {
  if (tb(kFreeze) >= tb(kColPos) || pan(tb, false) == kPanNone) return;
  normalize(tb, true);
  const int fitting = right_visible(tb);
  if (fitting != 0 && fitting < tb(kColPos)) tb.set(kColPos, fitting);
}

void left(Tb tb) {
  if (step_column(tb, ColumnStep::left)) return;
  pan_left(tb);
  step_column(tb, ColumnStep::left);
  request(tb, kRedrawAll);
}

void home(Tb tb) { step_column(tb, ColumnStep::home); }

void end(Tb tb) {
  while (step_column(tb, ColumnStep::right)) {
  }
}

void pan_right(Tb tb) {
  if (pan(tb, true) == kPanNone) return;
  normalize(tb, true);
  int pos = tb(kColPos);
  if (pos <= tb(kFreeze) || pos < tb(kLeftVisible)) pos = tb(kLeftVisible);
  tb.set(kColPos, std::min(right_visible(tb), pos));
}

void pan_home(Tb tb) {
  while (pan(tb, false) != kPanNone) {
  }
  normalize(tb, true);
  request(tb, kRedrawAll);
  tb.set(kColPos, 0);
}

// Ends as well when neither a step nor a scroll moves, as when the frozen columns fill the width.
void pan_end(Tb tb) {
  end(tb);
  while (tb(kRightVisible) < tb.columns()) {
    if (step_column(tb, ColumnStep::right)) continue;
    if (pan(tb, true) == kPanNone) break;
    step_column(tb, ColumnStep::right);
  }
}

Value get_column(Method& m) {
  const Value n = m.args[1];
  if (!n.is_numeric()) {
    vgs_rte(Err::argument_type, "in object method GETCOLUMN()");
    return {};
  }
  if (n.number() < 1 || n.number() > m.self[kColCount].integer()) {
    vgs_rte(Err::argument_value, "in object method GETCOLUMN()");
    return {};
  }
  return m.self[kColumns][n.integer()];
}

}  // namespace

void define_horizontal(Class& c) {
  c.method("right", member<right>)
      .method("left", member<left>)
      .method("home", member<home>)
      .method("end", member<end>)
      .method("panleft", member<pan_left>)
      .method("panright", member<pan_right>)
      .method("panhome", member<pan_home>)
      .method("panend", member<pan_end>)
      .method("getcolumn", get_column, 1);
}

}  // namespace dv::browse
