// The class `_gStdIO`: the cursor's place and the screen's size in cells, the cell size, the screen's font and
// colour tables, SET INPUT, and screen values as text.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "builtins/number/rounding.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/value/lifetime.h"
#include "gui/classes/application/gui_app.h"
#include "gui/classes/std_io/gui_std_io.h"
#include "gui/classes/support/native.h"
#include "gui/layer/flat/screen.h"
#include "io/base/units.h"
#include "io/console/unit_argument.h"

namespace dv::gui_io {
namespace {

using namespace stdio;

constexpr int kColumnsQuery = 3, kRowsQuery = 4;

// What tells rows from columns.
struct Axis {
  bool vertical;
  Ivar position, limit, cell_pixels, application_cell_pixels;
  int Cell::*extent;
  int size_query;
};
constexpr Axis kRows{.vertical = true,
                     .position = kRow,
                     .limit = kMaxRow,
                     .cell_pixels = kRowPixels,
                     .application_cell_pixels = gui_app::kRowPixels,
                     .extent = &Cell::height,
                     .size_query = kRowsQuery};
constexpr Axis kColumns{.vertical = false,
                        .position = kColumn,
                        .limit = kMaxColumn,
                        .cell_pixels = kColumnPixels,
                        .application_cell_pixels = gui_app::kColumnPixels,
                        .extent = &Cell::width,
                        .size_query = kColumnsQuery};
constexpr int kLeastLimit = 1;  // a screen keeps two rows and two columns at least

// Cells as the unit counts them, and back.
double from_cells(const Axis& axis, double cells, int unit) {
  if (unit == kUnitNone) return cells;
  const double pixels = cells * (cell_size().*axis.extent);
  if (unit == kUnitPixel) return pixels;
  return axis.vertical ? vgsPixelRow2Unit(cc_round2int(pixels), unit) : vgsPixelCol2Unit(cc_round2int(pixels), unit);
}

double to_cells(const Axis& axis, double amount, int unit) {
  if (unit == kUnitNone) return amount;
  const double pixels = unit == kUnitPixel ? amount
                        : axis.vertical    ? vgsUnitRow2Pixel(amount, unit)
                                           : vgsUnitCol2Pixel(amount, unit);
  return pixels / std::max(1, cell_size().*axis.extent);
}

// ([xUnit], [nNew]) or (nNew): a lone number is a unit when it can be one.
struct Request {
  explicit Request(Args args) {
    const bool lone_value = !args.is_numeric(2) && args.number_or(1, 0) > static_cast<int>(kUnitDot);
    unit = unit_code(lone_value ? Value() : args[1]);
    given = args[lone_value ? 1 : 2];
  }

  int unit;
  Value given;
};

// row([xUnit], [nNew]) and col(): where the cursor was; a new place moves it.
template <const Axis& axis>
Value position(Method& m) {
  const Request request(m.args);
  const int unit = request.unit;
  const double before = m.self[axis.position].number_or(0);
  if (request.given.is_numeric()) {
    const double moved = std::max(0.0, to_cells(axis, request.given.number(), unit));
    axis.vertical ? note_cursor(m.self, moved, m.self[kColumn].number_or(0))
                  : note_cursor(m.self, m.self[kRow].number_or(0), moved);
  }
  return from_cells(axis, before, unit);
}

// maxrow([xUnit], [nNew]) and maxcol(): the last row before the call; in pixels, the last pixel of that row. A new
// last row is held to at least the first.
template <const Axis& axis>
Value limit(Method& m) {
  const Request request(m.args);
  const int unit = request.unit;
  const double last = m.self[axis.limit].number_or(0);
  if (request.given.is_numeric() && request.given.number() > 0) {
    m.self[axis.limit] = std::max(kLeastLimit, cc_round2int(to_cells(axis, request.given.number(), unit)));
  }
  if (unit == kUnitNone) return last;
  return from_cells(axis, last + 1, unit) - (unit == kUnitPixel ? 1 : 0);
}

// The width of a column and the height of a row in pixels, the application's; assigning one gives the whole
// program's screens cells of that size until the application's font changes.
template <const Axis& axis>
Value cell_extent(Method& m) {
  return m.self[axis.cell_pixels] = cell_size().*axis.extent;
}

template <const Axis& axis>
Value assign_cell_extent(Method& m) {
  const int pixels = m.args.integer_or(1, 0);
  if (pixels > 0 && application().is_object()) {
    application()[axis.application_cell_pixels] = pixels;
    m.self[axis.cell_pixels] = pixels;
  }
  return cell_size().*axis.extent;
}

// font := oFont: a GUI font becomes the font of the screen's text.
Value assign_font(Method& m) {
  QFont* font = toolkit_font(m.args[1]);
  if (!font) return {};
  m.self[kFont] = m.args[1];
  DVGUISetWindowFontS(kCurrentWindow, font);
  return {};
}

// rowadapt(): the rows and columns follow what the window now shows, in cells of the application's font.
Value rowadapt(Method& m) {
  const Cell cell = cell_size();
  m.self[kRowPixels] = cell.height;
  m.self[kColumnPixels] = cell.width;
  if (!application().is_object()) return {};
  for (const Axis* axis : {&kRows, &kColumns}) {
    const int cells = cc_round2int(send(application(), "currsize", axis->size_query, false).number_or(0));
    if (cells > 0) m.self[axis->limit] = cells - 1;
  }
  return {};
}

// setcolordef([aTable], ...): the defaults that colour names resolve to; the screen's background follows the new
// standard colour.
Value setcolordef(Method& m) {
  const Value answer = m.super("setcolordef", m.args[1], m.args[2], m.args[3]);
  if (!m.args.has(1)) return answer;  // a look at the table, which the colours themselves take
  const Colours colours = selected_colours();
  DVGUISetBackground(kCurrentWindow, colours.red, colours.green, colours.blue);
  return answer;
}

// setcolorrgb([aTable], ...): a changed table is what the screen draws in from then on.
Value setcolorrgb(Method& m) {
  const Value answer = m.super("setcolorrgb", m.args[1], m.args[2], m.args[3]);
  if (m.args.has(1)) send(m.self, "setcolor", call("_arr2color", m.self[kCurrentColors]));
  return answer;
}

// setcolorobject(oColour): a colour or colour pair object becomes the colours drawn in; the colour string before.
Value setcolorobject(Method& m) {
  if (!m.args[1].is_object()) return send(m.self, "setcolor");
  const Value table = call("color2rgb", m.args[1]);
  return send(m.self, "setcolor", call("_arr2color", table));
}

Value setinput(Method& m) {
  flags.input = m.args.logical_or(1, flags.input);
  return {};
}

struct SavedScreenText {
  char* bytes = nullptr;
  ~SavedScreenText() { std::free(bytes); }
};

// screen2chr(sScreen): the saved screen as text; NIL for anything else.
Value screen2chr(Method& m) {
  const Value screen = m.args[1];
  const std::optional<SavedScreenRef> saved = saved_screen_of(screen);
  if (!saved) return {};
  int length = 0;
  SavedScreenText text{DVGUISavedRegionToStream(saved->window_id, saved->region_id, &length)};
  if (!text.bytes) return {};
  return std::string(text.bytes, static_cast<size_t>(length));
}

// chr2screen(cText): a saved screen of the current window made from such a text; NIL when it holds no picture.
Value chr2screen(Method& m) {
  if (!m.args.is_text(1)) return {};
  const std::string_view text = m.args.text(1);
  const int window = DVGUICurrentWindowId();
  const int region = DVGUISavedRegionFromStream(window, text.data(), static_cast<int>(text.size()));
  if (region < 0) return {};
  return saved_screen_value({window, region});
}

}  // namespace

int unit_code(Value unit) {
  return unit.is_logical() ? (unit.logical() ? kUnitPixel : kUnitNone) : vgsIoCheckUnit(unit);
}

double row_in_cells(double amount, Value unit) { return to_cells(kRows, amount, unit_code(unit)); }
double column_in_cells(double amount, Value unit) { return to_cells(kColumns, amount, unit_code(unit)); }

void add_screen_methods(Class& c) {
  c.method("row", position<kRows>, 2)
      .method("col", position<kColumns>, 2)
      .method("maxrow", limit<kRows>, 3)
      .method("maxcol", limit<kColumns>, 3)
      .access("colsize", cell_extent<kColumns>)
      .assign("colsize", assign_cell_extent<kColumns>)
      .access("rowsize", cell_extent<kRows>)
      .assign("rowsize", assign_cell_extent<kRows>)
      .assign("font", assign_font)
      .method("rowadapt", rowadapt)
      .method("setcolordef", setcolordef, 3)
      .method("setcolorrgb", setcolorrgb, 3)
      .method("setcolorobject", setcolorobject, 1)
      .method("setinput", setinput, 3)
      .method("screen2chr", screen2chr, 1)
      .method("chr2screen", chr2screen, 1);
}

}  // namespace dv::gui_io
