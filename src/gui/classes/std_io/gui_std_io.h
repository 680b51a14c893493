// What the files of the class `_gStdIO` share. The GUI's screen is the current screen window, on which a row and
// column are a cell of the application font's size.
#pragma once

#include <memory>
#include <optional>

#include "core/runtime.h"
#include "core/settings.h"
#include "io/base/std_io.h"

class QColor;
class QFont;

namespace dv::gui_io {

// The current screen window, as the plain functions name it.
inline constexpr int kCurrentWindow = 0;

// The pixels of one cell.
struct Cell {
  int width = 1, height = 1;
};
Cell cell_size();

struct Pixel {
  int x, y;
};
Pixel pixel_of(double row, double column);

QFont* text_font();

// The two colours of an item of the current colour string, as toolkit colours.
struct ColorPairDeleter {
  void operator()(QColor* colour) const;
};
using Colour = std::unique_ptr<QColor, ColorPairDeleter>;
struct Colours {
  Colour foreground, background;
  int red = 255, green = 255, blue = 255;        // of the background
  int pen_red = 0, pen_green = 0, pen_blue = 0;  // of the foreground
};
// Of the selected item, or of an item of a given colour string.
Colours selected_colours();
Colours colours_of(std::string_view colour_string, int item = 0);

// Text at a cell, as the output methods write it; answers the columns written.
int draw_text_at(double row, double column, std::string_view text, const Colours& colours);
// Blanks the cells (top, left) to (bottom, right) in the background of the colours; the widgets there go, if asked.
void clear_cells(double top, double left, double bottom, double right, const Colours& colours,
                 bool delete_widgets = false);

// Sets the cursor and the object's record of it; the screen's text cursor follows.
void note_cursor(Value self, double row, double column);

// A saved screen: a value of type S that names a saved region of a screen window.
struct SavedScreenRef {
  int window_id;
  int region_id;
};
std::optional<SavedScreenRef> saved_screen_of(Value value);
Value saved_screen_value(SavedScreenRef saved);  // holds the region's first link

void add_output_methods(Class& c);
void add_region_methods(Class& c);
void add_input_methods(Class& c);
void add_figure_methods(Class& c);
void add_screen_methods(Class& c);

// The CoordUnit of a unit argument: a logical is taken at its word, anything else means SET PIXEL's.
int unit_code(Value unit);
inline bool in_cells(Value unit) { return unit_code(unit) == kUnitNone; }
// A row or column given in the unit that the argument (else SET PIXEL) names, in cells.
double row_in_cells(double amount, Value unit);
double column_in_cells(double amount, Value unit);

}  // namespace dv::gui_io
