// Bringing the cursor, the first column, the frozen columns and the visible ones back into range before every move.
#include "terminal/browse/engine.h"

namespace dv::browse {
namespace {

struct Positions {
  int row, column, frozen, first, left, right;
  bool changed = false;
};

// With columns frozen, the scrolling ones start at `left`. When `left` lies past the last column that fits, it is
// moved on, and else back, until something fits; when nothing does, no scrolling column shows.
void fit_scrolling_columns(Tb tb, Positions& p, int fitting) {
  if (p.frozen == fitting) {
    if (p.left != 0 || p.right != 0) p.left = p.right = 0, p.changed = true;
    return;
  }
  if (p.left < p.frozen + 1) p.left = p.frozen + 1, p.changed = true;
  if (p.left <= fitting) {
    p.right = fitting;
    return;
  }
  if (p.changed) tb.set(kLeftVisible, p.left);
  const int before = p.left;
  int t = right_visible(tb);
  for (; p.left > t && t <= tb.columns() && p.left < tb.columns(); t = right_visible(tb)) {
    tb.set(kLeftVisible, ++p.left);
    p.changed = true;
  }
  if (p.left > t) {
    p.left = before;
    tb.set(kLeftVisible, p.left);
    for (t = right_visible(tb); p.left > t && p.left > p.frozen; t = right_visible(tb)) tb.set(kLeftVisible, --p.left);
    p.changed = true;
  }
  if (p.left > t) {
    p.left = p.right = 0;
  } else {
    p.right = t;
  }
}

}  // namespace

void normalize(Tb tb, bool keep_column) {
  Positions p{tb(kRowPos), tb(kColPos), tb(kFreeze), tb(kFirstColumn), tb(kLeftVisible), tb(kRightVisible)};
  const int rows = data_rows(tb), count = tb.columns();
  if (p.row < 1 || p.row > rows) p.row = std::min(p.row, rows) < 1 ? 1 : std::min(p.row, rows), p.changed = true;
  if (!keep_column) {
    if (p.column < 1 || p.column > count) {
      p.column = std::min(p.column, count) < 1 ? 1 : std::min(p.column, count);
      p.changed = true;
    }
    if (p.first > p.column) p.first = p.frozen != 0 ? 1 : p.column, p.changed = true;
    if (p.changed) tb.set(kFirstColumn, p.first);
  }
  if (p.frozen < 0) p.frozen = p.first, p.changed = true;
  int fitting;
  if (p.frozen != 0) {
    tb.set(kFirstColumn, p.first);
    tb.set(kFreeze, 0);
    fitting = right_visible(tb);
    if (p.frozen > fitting) p.frozen = fitting, p.changed = true;
    tb.set(kFreeze, p.frozen);
    fit_scrolling_columns(tb, p, fitting);
  } else {
    fitting = right_visible(tb);
    if (p.left != p.first || p.right != fitting) p.left = p.first, p.right = fitting, p.changed = true;
  }
  if (p.changed) {
    tb.set(kLeftVisible, p.left);
    tb.set(kRightVisible, p.right);
  } else {
    p.right = p.left != 0 ? right_visible(tb) : 0;
    tb.set(kRightVisible, p.right);
  }
  if (p.left > p.right) {
    p.left = p.right = 0;
    tb.set(kLeftVisible, 0);
    tb.set(kRightVisible, 0);
    p.changed = true;
  }
  if (!keep_column) {
    const int t = right_visible(tb);
    if (p.column < p.first) p.column = p.first, p.changed = true;
    if (p.column > t) p.column = std::max(p.first, t), p.changed = true;
    if (p.frozen != 0 && p.left != 0 && p.frozen < p.column && p.column < p.left) p.column = p.left, p.changed = true;
  }
  if (stable_state(tb) == kSettled && !tb.is(kStable)) p.changed = true;
  tb.set_flag(kHitBottom, false);
  if (p.changed) {
    if (!keep_column) request(tb, kRedrawAll);
    tb.set(kColPos, p.column);
    tb.set(kRowPos, p.row);
  }
}

}  // namespace dv::browse
