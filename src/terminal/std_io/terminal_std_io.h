// What the files of the class `_tStdIO` share.
#pragma once

#include "core/runtime.h"
#include "io/base/std_io.h"
#include "terminal/screen/screen.h"
#include "terminal/screen/window_cursors.h"

namespace dv {

// The scope of a method that draws: it works with the current window's cursor and updates the terminal once.
class [[nodiscard]] Drawing {
  ScreenUpdate update_;
  WindowCursor cursor_;
};

// A method that hands its arguments to a function; the second with the current window's cursor.
Body forwards_to(Name function, int most);
Body draws_with(Name function, int most);

// Sets the logical cursor and the object's own record of it. The visible cursor follows at the next refresh.
void note_cursor(Value self, CellPos place);

void add_text_methods(Class& c);
void add_position_methods(Class& c);
void add_region_methods(Class& c);
void add_input_methods(Class& c);
void add_control_methods(Class& c);

}  // namespace dv
