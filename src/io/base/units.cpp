#include "io/base/units.h"

#include <optional>

#include "builtins/number/rounding.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "io/base/font.h"
#include "io/base/io_mode.h"

namespace dv {
namespace {

// Unlike vgsIoCheckUnit, this lets a number above the known units through.
int unit_of(Value unit) {
  if (unit.is_logical()) return unit.logical() ? kUnitPixel : kUnitNone;
  return unit.number_or(-1) < 0 ? settings.coord_unit : unit.integer();
}

std::optional<double> millimetres_in(int unit) {
  switch (unit) {
    case kUnitMm: return 1.0;
    case kUnitCm: return 10.0;
    case kUnitInch: return 25.4;
    default: return std::nullopt;
  }
}

struct DesktopSize {
  DesktopSize(Value app, const Dimension& dimension)
      : millimetres(send(app, dimension.desktop_size, kUnitMm).number()),
        pixels(send(app, dimension.desktop_size, kUnitPixel).number()) {}

  bool is_known() const { return millimetres > 0 && pixels > 0; }

  double millimetres, pixels;
};

bool needs_conversion(Value amount, int unit) {
  return gui_mode() && unit != kUnitPixel && app_object().is_object() && amount.number() != 0;
}

double exact_pixels(const Dimension& dimension, Value amount, int unit) {
  constexpr double kNotOnScreen = -1;
  const DesktopSize desktop(app_object(), dimension);
  if (unit == kUnitNone) return send(app_object(), dimension.cells_to_pixels, amount).number();
  if (!desktop.is_known()) return 0;
  if (const auto factor = millimetres_in(unit)) return *factor * amount.number() / desktop.millimetres * desktop.pixels;
  return unit == kUnitDot ? kNotOnScreen : amount.number();
}

Value pixels_to_cells(const Dimension& dimension, Value pixels) {
  if (!application().is_object() || pixels.number() <= 0) return make_number(0, 1);
  return gui_mode() ? send(application(), dimension.pixels_to_cells, pixels) : pixels;
}

// Of a name such as "mm", "UNIT_INCH" or "_SET_COORD_PIXEL", only two letters count.
std::optional<int> unit_named(std::string_view text) {
  constexpr size_t kSignificant = 2;
  constexpr Keyword kUnits[] = {{"pi", kUnitPixel}, {"mm", kUnitMm},  {"cm", kUnitCm},
                                {"in", kUnitInch},  {"do", kUnitDot}, {"lp", kUnitDot}};
  text = trimmed(text);
  for (const std::string_view prefix : {"UNIT_", "_SET_COORD_"}) {
    if (!starts_with_ignoring_case(text, prefix)) continue;
    text.remove_prefix(prefix.size());
    break;
  }
  if (text.size() < kSignificant) return std::nullopt;
  return std::max<int>(kUnitNone, vgs_keyword(text.substr(0, kSignificant), kUnits, kSignificant));
}

Value width_in_pixels(std::string text, Value font) {
  constexpr std::string_view kRichText = "<HTML>";
  if (!application().is_object() || text.empty()) return 0;
  if (!gui_mode()) return text.size();
  if (starts_with_ignoring_case(text, kRichText)) text = "<qt>" + text.substr(kRichText.size()) + "</qt>";
  return send(is_gui_font(font) ? font : get(application(), "font"), "widthchar", text);
}

}  // namespace

Value app_object() {
  if (vgsRuntimeStatus._GlobAppInit == kNoIoMode) return {};
  const Value window = public_object("oappwindow");
  return window.is_object() ? window : public_object("oapplic");
}

Value cells_to_pixels(const Dimension& dimension, Value cells, Value font, Value unit) {
  const Value app = application();
  if (!app.is_object()) return 0;
  if (!gui_mode()) return cells.is_numeric() ? cells : Value(1);

  const bool given = cells.number_or(0) > 0;
  if (is_gui_font(font)) {
    const Value size = send(app, dimension.cell_size_of_font, font);
    if (size.number() > 0) return given ? cells * size : size;
  }
  if (!given) return get(app, dimension.cell_size).integer();
  if (unit.is_numeric()) return unit_to_pixels(dimension, cells, unit);
  return send(app, dimension.cells_to_pixels, cells).integer();
}

Value unit_to_pixels(const Dimension& dimension, Value amount, Value unit) {
  const int code = unit_of(unit);
  return needs_conversion(amount, code) ? make_number(cc_round(exact_pixels(dimension, amount, code), 0), 0) : amount;
}

Value pixels_to_unit(const Dimension& dimension, Value pixels, Value unit) {
  const int code = unit_of(unit);
  if (!needs_conversion(pixels, code)) return pixels;
  const DesktopSize desktop(app_object(), dimension);
  if (code == kUnitNone) return send(app_object(), dimension.pixels_to_cells, pixels);
  if (!desktop.is_known()) return 0;
  const auto factor = millimetres_in(code);
  return factor ? Value(pixels.number() * desktop.millimetres / desktop.pixels / *factor) : pixels;
}

double vgsPixel2Row(int pixels) { return pixels_to_cells(kVertical, pixels).number(); }
double vgsPixel2Col(int pixels) { return pixels_to_cells(kHorizontal, pixels).number(); }
int vgsRow2Pixel(double row) { return cells_to_pixels(kVertical, row).integer(); }
int vgsCol2Pixel(double column) { return cells_to_pixels(kHorizontal, column).integer(); }
int vgsUnitRow2Pixel(double amount, int unit) { return unit_to_pixels(kVertical, amount, unit).integer(); }
int vgsUnitCol2Pixel(double amount, int unit) { return unit_to_pixels(kHorizontal, amount, unit).integer(); }
double vgsPixelRow2Unit(int pixels, int unit) { return pixels_to_unit(kVertical, pixels, unit).number(); }
double vgsPixelCol2Unit(int pixels, int unit) { return pixels_to_unit(kHorizontal, pixels, unit).number(); }

// GETAPPOBJECT()
DV_BUILTIN(getappobject) { return snapshot(app_object()); }

// ROW2PIXEL([nRow], [oFont], [nUnit]), COL2PIXEL([nCol], [oFont], [nUnit])
DV_PROCEDURE(row2pixel) { return cells_to_pixels(kVertical, frame.param(0), frame.args[1], frame.args[2]); }
DV_PROCEDURE(col2pixel) { return cells_to_pixels(kHorizontal, frame.param(0), frame.args[1], frame.args[2]); }

// PIXEL2ROW(nPixel), PIXEL2COL(nPixel)
DV_PROCEDURE(pixel2row) { return pixels_to_cells(kVertical, frame.param(0, Type::integer)); }
DV_PROCEDURE(pixel2col) { return pixels_to_cells(kHorizontal, frame.param(0, Type::integer)); }

// UNITROW2PIXEL(nValue, [xUnit]), UNITCOL2PIXEL(nValue, [xUnit])
DV_PROCEDURE(unitrow2pixel) { return unit_to_pixels(kVertical, frame.param(0), frame.args[1]); }
DV_PROCEDURE(unitcol2pixel) { return unit_to_pixels(kHorizontal, frame.param(0), frame.args[1]); }

// PIXELROW2UNIT(nPixel, [xUnit]), PIXELCOL2UNIT(nPixel, [xUnit])
DV_PROCEDURE(pixelrow2unit) { return pixels_to_unit(kVertical, frame.param(0), frame.args[1]); }
DV_PROCEDURE(pixelcol2unit) { return pixels_to_unit(kHorizontal, frame.param(0), frame.args[1]); }

// _STDUNITPIXEL(xUnit, lPixel, lRow): the unit argument for a command's UNIT, PIXEL and NOPIXEL clauses.
DV_BUILTIN(_stdunitpixel) {
  constexpr double kLastUnit = static_cast<int>(kUnitDot);
  if (const double code = args.number_or(0, -1); code >= 0 && code <= kLastUnit) return snapshot(args[0]);
  if (args.is_text(0)) {
    const double code = vgs_atod(args.text(0));
    if ((code > 0 || args.text(0) == "0") && code <= kLastUnit) return make_number(code, 0);
    if (const auto unit = unit_named(args.text(0))) return *unit;
  }
  if (args.logical_or(1, false)) return true;
  return args.logical_or(2, false) ? Value(false) : Value();
}

// STRLEN2PIX(cText, [oFont]): the width of a text in pixels.
DV_PROCEDURE(strlen2pix) { return width_in_pixels(frame.param(0, Type::text).string(), frame.args[1]); }

// STRLEN2COL(cText, [oFont]): in columns.
DV_PROCEDURE(strlen2col) {
  const Value width = width_in_pixels(frame.param(0, Type::text).string(), frame.args[1]);
  return gui_mode() && width.number() != 0 ? send(application(), kHorizontal.pixels_to_cells, width) : width;
}

// STRLEN2SPACE(cText, [oFont]): in blanks, rounded up.
DV_PROCEDURE(strlen2space) {
  constexpr int kSample = 10;  // so that the width of one blank keeps its fraction
  constexpr double kRoundUp = 0.99;
  const std::string text = frame.param(0, Type::text).string();
  if (!gui_mode()) return text.size();
  const Value font = frame.args[1];
  const Value blanks = width_in_pixels(text, font) / (width_in_pixels(std::string(kSample, ' '), font) / kSample);
  return truncate_to_int(kRoundUp + blanks.number_or(0));
}

}  // namespace dv
