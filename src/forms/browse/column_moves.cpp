// The current column and the window of visible columns, moved with nothing but the subclass's one-step moves.
#include "core/status.h"
#include "forms/browse/browse.h"

namespace dv::browse {
namespace {

constexpr int kNotVisibleCoordinate = -999;
constexpr double kNotVisibleWidth = -99;
constexpr int kGuiWidthSlack = 2;

// What the moves see: every read goes through the ACCESS, which a subclass may replace.
struct Columns {
  Value browse;

  int pos() const { return get(browse, "colpos").integer_or(0); }
  int left_visible() const { return get(browse, "leftvisibl").integer_or(0); }
  int right_visible() const { return get(browse, "rightvisib").integer_or(0); }
  int count() const { return get(browse, "colcount").integer_or(0); }
  void go(int column) const { put(browse, "colpos", column); }
  void left() const { send(browse, "left"); }
  void right() const { send(browse, "right"); }

  // A move that changes neither the current column nor the visible ones.
  bool moved_since(int pos_before, int left_before, int right_before) const {
    return pos() != pos_before || left_visible() != left_before || right_visible() != right_before;
  }
  // Sends one move; false when it changed nothing, so a loop over it can end.
  template <class Move>
  bool step(Move move) const {
    const int p = pos(), l = left_visible(), r = right_visible();
    move();
    return moved_since(p, l, r);
  }
};

Value assign_colpos(Method& m) {
  const Value wanted = m.args[1];
  const int count = m.self[kColCount].integer();
  if (!wanted.is_numeric() || wanted.number() < 1 || wanted.number() > count) return m.self[kColPos];
  if (!get(m.self, "stable").is_true()) send(m.self, "forcestable");
  const Columns columns{m.self};
  const double target = wanted.number();
  for (int steps = 0; columns.pos() > target && steps <= count; ++steps) columns.left();
  for (int steps = 0; columns.pos() < target && steps <= count; ++steps) columns.right();
  return {};
}

Value visible_coordinate(Method& m) {
  const Columns columns{m.self};
  const int start = columns.pos();
  const int lo = std::max(columns.left_visible(), 1), hi = std::min(columns.right_visible(), columns.count());
  const int p = m.args.is_numeric(1) ? m.args.integer(1) : start;
  if (p < lo || p > hi) return kNotVisibleCoordinate;
  while (columns.pos() < p && columns.pos() < hi && columns.step([&] { columns.right(); })) {
  }
  while (columns.pos() > p && columns.pos() > lo && columns.step([&] { columns.left(); })) {
  }
  columns.go(p);
  const int at = call("col").integer_or(0);
  columns.go(start);
  return at;
}

Value visible_width(Method& m) {
  const Columns columns{m.self};
  Value n = columns.pos(), unit;
  if (m.args.is_numeric(1)) {
    n = m.args[1];
    unit = m.args[2];
  } else if (m.args[1].is_logical()) {
    unit = m.args[1];
  }
  if (n.number() < columns.left_visible() || n.number() > columns.right_visible()) {
    return make_number(kNotVisibleWidth, 0);
  }
  return send(m.self, "colwidth", n, unit);
}

// How far the GUI grid shows column n short of its width; 0 outside the GUI.
int gui_shortfall(Value browse, int n) {
  if (!gui_mode()) return 0;
  const double w = send(browse, "colwidth", n, true).number_or(0);
  const double vw = send(browse, "colvisiblewidth", n, true).number_or(0);
  return static_cast<int>(std::abs(w - vw));
}

// The two page moves mirror each other in their steps, with the differences noted; each loop ends as soon as a move
// changes nothing, which it does when frozen columns keep the window from moving.
Value scroll_left(Method& m) {
  const Columns c{m.self};
  bool refresh = !(m.args[1].is_logical() && !m.args[1].logical());
  const int l = c.left_visible(), r = c.right_visible();
  const int shortfall = gui_shortfall(m.self, l);
  c.go(l);
  if (l <= 1) return c.go(1), false;
  if (shortfall > kGuiWidthSlack && c.right_visible() < r && r != l) return false;
  if (!refresh && gui_mode() && c.left_visible() != c.right_visible() && shortfall > kGuiWidthSlack) refresh = true;
  if (!refresh || c.left_visible() == c.right_visible()) c.left();
  int target = c.pos();
  while (c.right_visible() >= target && c.left_visible() != 1 && c.step([&] { c.left(); })) {
  }
  if (c.left_visible() == l && c.right_visible() == c.left_visible()) {
    c.left();
    target = c.pos();
  }
  if (refresh && c.left_visible() == target - 1) {
    c.right_visible() == c.left_visible() ? void(target = c.pos()) : c.right();
  } else if (!refresh && c.left_visible() > 1 && c.left_visible() < target - 1) {
    c.right();
  }
  c.go(target);
  return true;
}

Value scroll_right(Method& m) {
  const Columns c{m.self};
  bool refresh = !(m.args[1].is_logical() && !m.args[1].logical());
  const int r = c.right_visible(), l = c.left_visible();
  const int shortfall = gui_shortfall(m.self, r);
  c.go(r);
  if (shortfall > kGuiWidthSlack && c.left_visible() > l && r != l) return false;
  if (r >= c.count()) return c.go(c.count()), false;
  if (!refresh && gui_mode() && c.left_visible() != c.right_visible() && shortfall > kGuiWidthSlack) refresh = true;
  if (!refresh || c.left_visible() == c.right_visible()) c.right();
  int target = c.pos();
  while (c.left_visible() < target && c.right_visible() < c.count() && c.step([&] { c.right(); })) {
  }
  if (c.right_visible() == r && c.right_visible() == c.left_visible()) {
    c.right();
    target = c.pos();
  }
  if (refresh && c.left_visible() == target + 1) {
    c.right_visible() == c.left_visible() ? void(target = c.pos()) : c.left();
  } else if (!refresh && c.left_visible() > target + 1) {
    c.left();
  }
  c.go(target);
  return true;
}

}  // namespace

void define_column_moves(Class& c) {
  c.read_only("colpos", kColPos).assign("colpos", assign_colpos);
  c.method("colvisiblecoord", visible_coordinate, 2)
      .method("colvisiblewidth", visible_width, 2)
      .method("scrollleft", scroll_left, 1)
      .method("scrollright", scroll_right, 1);
}

}  // namespace dv::browse
