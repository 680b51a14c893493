// The class `_tWindows`: where windows are, and moving them.
#include <algorithm>
#include <cstdlib>

#include "terminal/windows/window_manager.h"

namespace dv {
namespace {

// By direction: left, right, up, down.
constexpr struct {
  Side toward;
  CellPos distance;
} kSteps[] = {{Side::left, {0, -5}}, {Side::right, {0, 5}}, {Side::top, {-2, 0}}, {Side::bottom, {2, 0}}};

int edge_of(const CellRect& area, Side side) {
  const int edges[] = {area.top, area.left, area.bottom, area.right};
  return edges[static_cast<int>(side)];
}

// The part of an area that the board allows this window.
CellRect on_board(const TerminalWindow& window, const CellRect& area) {
  const CellRect limited = area.within(DvTui_winInit().board);
  const Overstep& past = window.overstep;
  return {(past.top ? area : limited).top, (past.left ? area : limited).left, (past.bottom ? area : limited).bottom,
          (past.right ? area : limited).right};
}

int DvTui_winEdge(const TerminalWindow& window, Side side) {
  return edge_of(on_board(window, window.outer.area()), side);
}

int DvTui_winFrameWidth(TerminalWindow& window, Side side) {
  return std::abs(edge_of(window.usable().area(), side) - edge_of(window.outer.area(), side));
}

CellRect extent_at(const TerminalWindow& window, CellPos origin) {
  return CellRect::at(origin, window.extent().rows(), window.extent().cols());
}

// Frame and usable area move together, or, when the window would leave the screen, not at all.
bool place_window(TerminalWindow& window, CellPos origin) {
  const bool fits = screen.curscr.whole().contains(extent_at(window, origin));
  if (fits) {
    if (window.inner) window.inner->move_to(window.inner->origin() - window.outer.origin() + origin);
    window.outer.move_to(origin);
  }
  DvTui_winCompose();
  return fits;
}

// A step treats the board's bottom and right limits as the first row and column outside it.
void DvTui_winStep(TerminalWindow& window, int direction) {
  if (direction < 0 || direction >= std::ssize(kSteps)) return DvTui_winCompose();
  const auto [toward, distance] = kSteps[direction];
  CellRect reach = extent_at(window, window.outer.origin() + distance);
  ++reach.bottom;
  ++reach.right;
  if (edge_of(on_board(window, reach), toward) == edge_of(reach, toward)) place_window(window, reach.origin());
}

CellPos back_on_board(const TerminalWindow& window) {
  const CellRect area = window.outer.area();
  const CellRect allowed = on_board(window, area);
  if (allowed.origin() != area.origin()) return allowed.origin();
  return {allowed.bottom - area.rows() + 1, allowed.right - area.cols() + 1};
}

CellPos centred(const TerminalWindow& window) {
  return {(screen.base.rows() - window.extent().rows()) / 2, (screen.base.cols() - window.extent().cols()) / 2};
}

// board(nTop, nLeft, nBottom, nRight): 0, or -1 when a limit had to be corrected.
Value board(Method& m) {
  const auto given = [&](int i) { return m.args.integer_or(i, -1); };
  const CellRect wanted{given(1), given(2), given(3), given(4)};
  const int rows = screen.curscr.rows(), cols = screen.curscr.cols();
  CellRect& limits = DvTui_winInit().board;
  limits = {std::clamp(wanted.top, 0, rows - 1), std::clamp(wanted.left, 0, cols - 1),
            std::clamp(wanted.bottom, 1, rows), std::clamp(wanted.right, 1, cols)};
  return limits == wanted ? 0 : -1;
}

// overstep([lTop], [lLeft], [lBottom], [lRight], [x], [nWinId]): 0, or -1 without a window.
Value overstep(Method& m) {
  const SwitchedWindow window(m.args[6]);
  if (window.get() == nullptr) return kNoWindow;
  window.get()->overstep = {m.args[1].is_true(), m.args[2].is_true(), m.args[3].is_true(), m.args[4].is_true()};
  return 0;
}

// move(nRow, nCol, [inPixel], [nWinId]): the window's id, or -1 when it stays.
Value move(Method& m) {
  const SwitchedWindow switched(m.args[4]);
  if (!m.args.is_numeric(1) || !m.args.is_numeric(2)) {
    vgs_rte(Err::argument_type, "Wmove(row,col,[inPixel],[winID]);row and column must be numeric");
    return kNoWindow;
  }
  TerminalWindow* window = switched.get();
  const CellPos origin{m.args.integer(1), m.args.integer(2)};
  if (window == nullptr || !screen.curscr.whole().contains(origin)) return kNoWindow;
  const CellRect target = extent_at(*window, origin);
  return on_board(*window, target) == target && place_window(*window, origin) ? window->id : kNoWindow;
}

// movestep(nDirection, [nWinId])
Value movestep(Method& m) {
  const int direction = m.args.integer(1);
  const SwitchedWindow window(m.args[2]);
  if (window.get() != nullptr) DvTui_winStep(*window.get(), direction);
  return {};
}

// center([lCenter], [nWinId]): centres the window, or brings it back onto the board. Answers the current id.
Value center(Method& m) {
  if (const SwitchedWindow switched(m.args[2]); TerminalWindow* window = switched.get()) {
    place_window(*window, m.args[1].is_true() ? centred(*window) : back_on_board(*window));
  }
  return DvTui_winInit().current_id();
}

// restore(): brings the current window back onto the board.
Value restore(Method& m) {
  send(m.self, "center", false);
  return true;
}

// rowtop([lActual], [x], [nWinId]) and its kin: an edge of the window, limited to the board unless lActual.
template <Side side>
Value window_edge(Method& m) {
  const SwitchedWindow window(m.args[3]);
  if (window.get() == nullptr) return edge_of(screen.base.area(), side);
  return m.args[1].is_true() ? edge_of(window.get()->outer.area(), side) : DvTui_winEdge(*window.get(), side);
}

// rowtopform([lFrame], [x], [nWinId]) and its kin: an edge of the usable area, or with lFrame the frame's width there.
template <Side side>
Value usable_edge(Method& m) {
  const SwitchedWindow window(m.args[3]);
  if (!m.args[1].is_true()) return edge_of(screen.stdscr->area(), side);
  return window.get() != nullptr ? DvTui_winFrameWidth(*window.get(), side) : kNoWindow;
}

// maxrow([x], [nWinId]) and maxcol(): of the usable area; with id 0, of the base screen.
template <Side side>
Value last_place(Method& m) {
  const SwitchedWindow window(m.args[2]);
  return edge_of((m.args.integer_or(2, kNoWindow) == kBaseScreenId ? screen.base : *screen.stdscr).whole(), side);
}

// screensize([nWinId | lWholeScreen]): the bytes of that area's image in a screen file.
Value screensize(Method& m) {
  const SwitchedWindow window(m.args[1]);
  const CellWindow& area = m.args.integer_or(1, 0) <= 0 && m.args[1].is_true() ? screen.curscr : *screen.stdscr;
  return area.rows() * area.cols() * kCellBytes;
}

}  // namespace

void add_geometry_methods(Class& c) {
  c.method("board", board, 6)
      .method("overstep", overstep, 6)
      .method("move", move, 4)
      .method("movestep", movestep, 2)
      .method("center", center, 2)
      .method("restore", restore, 1)
      .method("rowtop", window_edge<Side::top>, 3)
      .method("colleft", window_edge<Side::left>, 3)
      .method("rowbottom", window_edge<Side::bottom>, 3)
      .method("colright", window_edge<Side::right>, 3)
      .method("rowtopform", usable_edge<Side::top>, 3)
      .method("colleftform", usable_edge<Side::left>, 3)
      .method("rowbottomform", usable_edge<Side::bottom>, 3)
      .method("colrightform", usable_edge<Side::right>, 3)
      .method("maxrow", last_place<Side::bottom>, 2)
      .method("maxcol", last_place<Side::right>, 2)
      .method("screensize", screensize, 1);
}

}  // namespace dv
