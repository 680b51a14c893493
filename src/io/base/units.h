// Rows and columns, pixels, and physical units. Only GUI mode has real pixels: in the other modes a pixel is a cell,
// and nothing is converted. A unit is a CoordUnit, .T. for pixels or .F. for cells; anything else means SET 201's.
#pragma once

#include "core/author/value.h"

namespace dv {

// What differs between rows and columns: the members of the application object that measure them.
struct Dimension {
  Name cells_to_pixels, pixels_to_cells, cell_size, cell_size_of_font, desktop_size;
};

inline constexpr Dimension kVertical{"row2pixel", "pixel2row", "rowsize", "rowsizedef", "desktopheight"};
inline constexpr Dimension kHorizontal{"col2pixel", "pixel2col", "colsize", "colsizedef", "desktopwidth"};

// GETAPPOBJECT: the application window, or else the application; NIL before an i/o mode runs.
Value app_object();

// ROW2PIXEL and COL2PIXEL
Value cells_to_pixels(const Dimension& dimension, Value cells, Value font = {}, Value unit = {});
// UNITROW2PI and UNITCOL2PI; PIXELROW2U and PIXELCOL2U
Value unit_to_pixels(const Dimension& dimension, Value amount, Value unit);
Value pixels_to_unit(const Dimension& dimension, Value pixels, Value unit);

// The same on plain numbers, for native code.
double vgsPixel2Row(int pixels);
double vgsPixel2Col(int pixels);
int vgsRow2Pixel(double row);
int vgsCol2Pixel(double column);
int vgsUnitRow2Pixel(double amount, int unit);
int vgsUnitCol2Pixel(double amount, int unit);
double vgsPixelRow2Unit(int pixels, int unit);
double vgsPixelCol2Unit(int pixels, int unit);

}  // namespace dv
