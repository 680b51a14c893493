// The class `_tStdIO`: the cursor and the size of the screen.
#include <algorithm>
#include <cmath>

#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/settings.h"
#include "core/status.h"
#include "io/console/unit_argument.h"
#include "terminal/std_io/terminal_std_io.h"

namespace dv {
namespace {

// What tells rows from columns.
struct Axis {
  int CellPos::*coordinate;
  Ivar position;
  Ivar limit;
  int least_limit;
  Name to_pixels;
  Name from_pixels;

  Value converted(Value amount, int from_unit, int to_unit) const {
    return from_unit == to_unit ? amount : call(from_pixels, call(to_pixels, amount, from_unit), to_unit);
  }
};

constexpr Axis kRows{&CellPos::row, stdio::kRow, stdio::kMaxRow, 2, "unitrow2pi", "pixelrow2u"};
constexpr Axis kColumns{&CellPos::col, stdio::kColumn, stdio::kMaxColumn, 10, "unitcol2pi", "pixelcol2u"};

// ([unit], [nNew]) or (nNew): a lone number is a unit when it can be one.
struct Request {
  Request(const Axis& axis, Args args) {
    const bool lone_value = !args.is_numeric(2) && args.number_or(1, 0) > static_cast<int>(kUnitDot);
    unit = vgsIoCheckUnit(lone_value ? Value() : args[1]);
    const Value given = args[lone_value ? 1 : 2];
    if (given.is_numeric()) cells = axis.converted(given, unit, kUnitNone).integer_or(0);
  }

  int unit;
  std::optional<int> cells;
};

// row([unit], [nNew]) and col(): the position before.
template <const Axis& axis>
Value position(Method& m) {
  const WindowCursor cursor;
  const Request request(axis, m.args);
  int& coordinate = screen.cursor.*axis.coordinate;
  const int before = std::exchange(coordinate, request.cells.value_or(coordinate));
  m.self[axis.position] = coordinate;
  return axis.converted(before, kUnitNone, request.unit);
}

CellPos size_of(const CellWindow* window) {
  return window != nullptr ? CellPos{window->rows(), window->cols()} : CellPos{};
}

void lower_limit(Value self, const Axis& axis, int last) {
  self[axis.limit] = last;
  if (screen.stdscr == nullptr || !vgsGlobSettingL(gset::resize_sets_limits, false)) return;
  CellPos size = size_of(screen.stdscr);
  size.*axis.coordinate = last + 1;
  screen.stdscr->shrink(size.row, size.col);
}

// maxrow([unit], [nNew], [lWholeScreen]) and maxcol(): the last one of the output window, before any change.
template <const Axis& axis>
Value limit(Method& m) {
  const Request request(axis, m.args);
  const bool whole = screen.stdscr != nullptr && m.args[3].is_true();
  const int last = size_of(whole ? &screen.base : screen.stdscr).*axis.coordinate - 1;
  if (m.self[axis.limit].is_empty() && last > 0) m.self[axis.limit] = last;
  if (request.cells.value_or(0) > 0 && application().is_object()) {
    lower_limit(m.self, axis, std::min(last, std::max(*request.cells, axis.least_limit)));
  }
  return axis.converted(last, kUnitNone, request.unit);
}

int nearest_cell(double coordinate, int count) {
  return coordinate > 0 ? static_cast<int>(std::min(std::round(coordinate), count - 1.0)) : 0;
}

// setpos(nRow, nCol): held to the output window.
Value setpos(Method& m) {
  if (!m.args.is_numeric(1) || !m.args.is_numeric(2)) {
    vgs_rte(Err::too_few_args, "SetPos(row,col): two num params required");
    return {};
  }
  const Drawing drawing;
  note_cursor(m.self, {nearest_cell(m.args.number(1), screen.rows), nearest_cell(m.args.number(2), screen.cols)});
  DvTui_setpos(screen.cursor);
  return {};
}

// setcursor([nShape | lVisible]): 1 when the cursor was visible, else 0.
Value setcursor(Method& m) {
  const Drawing drawing;
  const bool before = screen.cursor_visible;
  if (m.args[1].is_numeric_or_logical()) DvTui_setcursor(m.args.logical_or(1, m.args.integer_or(1, 0) != 0));
  return before ? 1 : 0;
}

}  // namespace

void note_cursor(Value self, CellPos place) {
  screen.cursor = place;
  self[stdio::kRow] = place.row;
  self[stdio::kColumn] = place.col;
  vgs_tsavcoor();
}

void add_position_methods(Class& c) {
  c.method("row", position<kRows>, 2)
      .method("col", position<kColumns>, 2)
      .method("maxrow", limit<kRows>, 3)
      .method("maxcol", limit<kColumns>, 3)
      .method("setpos", setpos, 3)
      .method("setcursor", setcursor, 1);
}

}  // namespace dv
