// The class `_gStdIO`: lines, figures, pictures and the background of the current screen. Coordinates are rows and
// columns, or what a unit argument (else SET PIXEL) names; a row and a column name the top left corner of their cell,
// so a figure from (4, 2) to (8, 20) covers the cells of rows 4 to 7 and columns 2 to 19. A colour argument is a colour
// string, "pen/fill", whose halves are colour names or toolkit names such as "#FF0000"; a figure without a fill half is
// not filled. The end of the last line or outline drawn is the drawing position, in pixels, where a line without a
// start begins.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "builtins/number/rounding.h"
#include "gui/classes/std_io/gui_std_io.h"
#include "gui/layer/flat/screen.h"
#include "io/base/units.h"
#include "io/console/colour/palette.h"
#include "io/console/colour/rgb_table.h"

namespace dv::gui_io {
namespace {

using namespace stdio;

enum class Axis { rows, columns };

// A position or an extent in pixels.
int pixels(Axis axis, double amount, Value unit) {
  const int code = unit_code(unit);
  if (code == kUnitPixel) return cc_round2int(amount);
  if (code != kUnitNone) return axis == Axis::rows ? vgsUnitRow2Pixel(amount, code) : vgsUnitCol2Pixel(amount, code);
  const Cell cell = cell_size();
  return cc_round2int(amount * (axis == Axis::rows ? cell.height : cell.width));
}

struct Corners {
  int x1, y1, x2, y2;
};

// (nTop, nLeft, nBottom, nRight) in pixels; a missing bottom or right is the top or left.
Corners corners_of(Args box, Value unit) {
  const double top = box.number_or(0, 0), left = box.number_or(1, 0);
  return {pixels(Axis::columns, left, unit), pixels(Axis::rows, top, unit),
          pixels(Axis::columns, box.number_or(3, left), unit), pixels(Axis::rows, box.number_or(2, top), unit)};
}

std::string toolkit_name(std::string_view half) {
  if (half.starts_with('#')) return std::string(half);
  if (half.empty()) return "";
  const Rgb rgb = vgsColorSpec2Rgb(Value(std::string(half))).foreground;
  return rgb == kNoRgb ? "" : vgsRgb2HexText(rgb.red, rgb.green, rgb.blue);
}

// The pen and fill of a colour argument; the pen defaults to the selected colour's foreground.
struct Paint {
  std::string pen, fill;
  const char* fill_or_null() const { return fill.empty() ? nullptr : fill.c_str(); }
};

Paint paint_of(Value colours) {
  const std::string text(colours.text_or(""));
  const std::string first = text.substr(0, text.find(','));
  const size_t slash = first.find('/');
  Paint paint{toolkit_name(first.substr(0, slash)), slash == first.npos ? "" : toolkit_name(first.substr(slash + 1))};
  if (paint.pen.empty()) {
    const Colours selected = selected_colours();
    paint.pen = vgsRgb2HexText(selected.pen_red, selected.pen_green, selected.pen_blue);
  }
  return paint;
}

Colour toolkit_colour_named(const std::string& name) {
  const std::optional<Rgb> rgb = rgb_of_hex(name);
  return Colour(rgb ? DVGUIColorInitRgb(rgb->red, rgb->green, rgb->blue) : nullptr);
}

int line_width(Value self, Value width) {
  return width.is_numeric() ? std::max(1, width.integer()) : std::max(1, self[kThinLine].integer_or(1));
}

void note_drawing_end(Value self, int x, int y) {
  self[kDrawColumn] = x;
  self[kDrawRow] = y;
}

// drawline([nRow1], [nCol1], nRow2, nCol2, [nWidth], [cColour], [xUnit]): from the drawing position when the start
// is missing.
Value drawline(Method& m) {
  if (!m.args.is_numeric(3) || !m.args.is_numeric(4)) return {};
  const Value unit = m.args[7];
  const bool from_here = !m.args.is_numeric(1) || !m.args.is_numeric(2);
  const int x1 = from_here ? m.self[kDrawColumn].integer_or(0) : pixels(Axis::columns, m.args.number(2), unit);
  const int y1 = from_here ? m.self[kDrawRow].integer_or(0) : pixels(Axis::rows, m.args.number(1), unit);
  const int x2 = pixels(Axis::columns, m.args.number(4), unit), y2 = pixels(Axis::rows, m.args.number(3), unit);
  const Paint paint = paint_of(m.args[6]);
  const Colour pen(toolkit_colour_named(paint.pen));
  DVGUIDrawLinePlain(kCurrentWindow, x1, y1, x2, y2, line_width(m.self, m.args[5]), pen.get(), 0);
  note_drawing_end(m.self, x2, y2);
  return {};
}

// drawrectangle(nTop, nLeft, nBottom, nRight, [cColours]): true when it was drawn.
Value drawrectangle(Method& m) {
  const Corners c = corners_of(m.args.from(1).first(4), {});
  const Paint paint = paint_of(m.args[5]);
  return DVGUIDrawRectangle(kCurrentWindow, c.x1, c.y1, c.x2, c.y2, line_width(m.self, {}), 0, paint.pen.c_str(),
                            paint.fill_or_null());
}

void draw_ellipse(Value self, Corners c, Value colours) {
  const Paint paint = paint_of(colours);
  int end_x = c.x2, end_y = c.y2;
  DVGUIDrawEllipse(kCurrentWindow, c.x1, c.y1, c.x2, c.y2, line_width(self, {}), paint.pen.c_str(),
                   paint.fill_or_null(), &end_x, &end_y);
  note_drawing_end(self, end_x, end_y);
}

// drawellipse(nTop, nLeft, nBottom, nRight, [cColours]): the ellipse in the box.
Value drawellipse(Method& m) {
  draw_ellipse(m.self, corners_of(m.args.from(1).first(4), {}), m.args[5]);
  return {};
}

// drawcircle(nRow, nCol, nRadius, [cColours]): around the centre; the radius counts in columns, or pixels.
Value drawcircle(Method& m) {
  if (!m.args.is_numeric(1) || !m.args.is_numeric(2) || !m.args.is_numeric(3)) return {};
  const int x = pixels(Axis::columns, m.args.number(2), {}), y = pixels(Axis::rows, m.args.number(1), {});
  const int r = std::abs(pixels(Axis::columns, m.args.number(3), {}));
  draw_ellipse(m.self, {x - r, y - r, x + r, y + r}, m.args[4]);
  return {};
}

// drawarcpie(nTop, nLeft, nBottom, nRight, {nStart, nSpan, [lPie], [cColours]}): the angles in degrees, 0 at three
// o'clock and counter-clockwise.
Value drawarcpie(Method& m) {
  const Value arc = m.args[5];
  if (!arc.is_array() || !arc[1].is_numeric() || !arc[2].is_numeric()) return {};
  const Corners c = corners_of(m.args.from(1).first(4), {});
  const Paint paint = paint_of(arc[4]);
  int end_x = c.x2, end_y = c.y2;
  DVGUIDrawArc(kCurrentWindow, c.x1, c.y1, c.x2, c.y2, arc[1].number(), arc[2].number(), line_width(m.self, {}),
               paint.pen.c_str(), paint.fill_or_null(), arc[3].is_true(), &end_x, &end_y);
  note_drawing_end(m.self, end_x, end_y);
  return {};
}

// drawpolygon(aPoints, [lOpen], [nWidth], [cColours], [xUnit]): the points as {nRow, nCol} pairs; an open one is a
// line through them.
Value drawpolygon(Method& m) {
  const Value points = m.args[1];
  const Value unit = m.args[5];
  std::vector<int> coordinates;
  for (const Value point : points.elements()) {
    if (point.size() < 2 || !point[1].is_numeric() || !point[2].is_numeric()) continue;
    coordinates.push_back(pixels(Axis::columns, point[2].number(), unit));
    coordinates.push_back(pixels(Axis::rows, point[1].number(), unit));
  }
  if (coordinates.size() < 4) return {};
  const Paint paint = paint_of(m.args[4]);
  DVGUIDrawPolygon(kCurrentWindow, static_cast<int>(coordinates.size()), coordinates.data(),
                   m.args.logical_or(2, false), line_width(m.self, m.args[3]), paint.pen.c_str(), paint.fill_or_null());
  note_drawing_end(m.self, coordinates[coordinates.size() - 2], coordinates.back());
  return {};
}

// dispimage(nTop, nLeft, [nBottom], [nRight], cFile, [cFormat], [lScale], [nFrame], [xUnit], [lBytes]): true when
// the file (or with lBytes the text itself) held a picture. Without a far corner the picture keeps its own size.
Value dispimage(Method& m) {
  if (!m.args.is_numeric(1) || !m.args.is_numeric(2) || !m.args.is_text(5)) return false;
  const Value unit = m.args[9];
  const int x = pixels(Axis::columns, m.args.number(2), unit), y = pixels(Axis::rows, m.args.number(1), unit);
  // The far corner's row and column are the picture's last; 0 leaves the size to the picture.
  const auto extent = [&](int at, Axis axis, double near) {
    if (!m.args.is_numeric(at)) return 0;
    const double far = m.args.number(at);
    const int edge = in_cells(unit) ? pixels(axis, far + 1, unit) : pixels(axis, far, unit) + 1;
    return std::max(0, edge - pixels(axis, near, unit));
  };
  const int width = extent(4, Axis::columns, m.args.number(2)), height = extent(3, Axis::rows, m.args.number(1));
  const std::string format(m.args.text_or(6, ""));
  const char* named = format.empty() ? nullptr : format.c_str();
  const int scale = m.args.logical_or(7, false), frame = m.args.integer_or(8, 0);
  const std::string_view source = m.args.text(5);
  if (m.args.logical_or(10, false)) {
    return DVGUIShowImageStream(kCurrentWindow, x, y, width, height, source.data(), static_cast<int>(source.size()),
                                named, scale, frame);
  }
  const std::string file(source);
  return DVGUIShowImageFile(kCurrentWindow, x, y, width, height, file.c_str(), named, scale, frame);
}

// background([nRed | aRgb], [nGreen], [nBlue]): the screen's background colour before, as {nRed, nGreen, nBlue};
// what the screen fills as it grows or scrolls.
Value background(Method& m) {
  int red = 0, green = 0, blue = 0;
  if (!DVGUIGetBackground(kCurrentWindow, &red, &green, &blue)) return make_array();
  const Value before = array_of(red, green, blue);
  const Value given = m.args[1].is_array() ? m.args[1] : Value();
  const Value r = given.is_array() ? given[1] : m.args[1];
  const Value g = given.is_array() ? given[2] : m.args[2];
  const Value b = given.is_array() ? given[3] : m.args[3];
  if (r.is_numeric() && g.is_numeric() && b.is_numeric()) {
    DVGUISetBackground(kCurrentWindow, std::clamp(r.integer(), 0, 255), std::clamp(g.integer(), 0, 255),
                       std::clamp(b.integer(), 0, 255));
  }
  return before;
}

}  // namespace

void add_figure_methods(Class& c) {
  c.method("drawline", drawline, 8)
      .method("drawrectangle", drawrectangle, 5)
      .method("drawellipse", drawellipse, 5)
      .method("drawcircle", drawcircle, 4)
      .method("drawarcpie", drawarcpie, 5)
      .method("drawpolygon", drawpolygon, 5)
      .method("dispimage", dispimage, 11)
      .method("background", background, 3);
}

}  // namespace dv::gui_io
