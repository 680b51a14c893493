// The position arguments of built-ins and controls, which keep their places in pixels.
#pragma once

#include "io/base/units.h"
#include "io/console/unit_argument.h"

namespace dv {

// IOINPIXEL: whether a unit argument, or else SET PIXEL, asks for pixels. Outside GUI mode that raises 902 and is
// false.
bool in_pixels(Value unit);

// IOSETROWPI and IOSETCOLPI: `position` in pixels. `otherwise` stands in for what is negative or no number.
int position_in_pixels(const Dimension& dimension, Value position, Value otherwise, Value unit);

// IOTRANSROW and IOTRANSCOL: the way back.
Value position_in_unit(const Dimension& dimension, Value pixels, Value unit);
double vgsIoTransRow(double pixels, bool as_pixels);
double vgsIoTransCol(double pixels, bool as_pixels);

// The body of a method such as `row([nNew], [xUnit])` over a place that holds pixels. True when it stored.
bool store_position(const Dimension& dimension, Var place, Value position, Value unit);

// A row, column or extent from a program, held before the arithmetic of a layout: far beyond any screen, and small
// enough that the sum of a thousand of them stays within an int. NaN and what is no number give the fallback.
inline constexpr int32_t kFarthestCell = 1 << 20;
inline int32_t held_cell(double x, int32_t fallback) { return held_to(x, -kFarthestCell, kFarthestCell, fallback); }
inline int32_t held_cell(Value value, int32_t fallback) {
  return value.integer_within(-kFarthestCell, kFarthestCell, fallback);
}

// The edges of a control.
enum class Edge { top = 1, left = 2, bottom = 3, right = 4 };

// _ROWPAR2PI and _COLPAR2PI: an edge in pixels, held to the screen. A far edge includes its last row or column.
int edge_in_pixels(Edge edge, Value position, int default_pixels, Value unit);

}  // namespace dv
