// The output of @..SAY, which goes to the screen or to the printer as SET DEVICE says. A unit is a CoordUnit.
#pragma once

#include <string_view>

#include "core/author/value.h"

namespace dv {

constexpr int kCurrentUnit = -1;    // that of SET 201
constexpr double kNoPosition = -1;  // as row and column: where the cursor or the head is

// Moves the screen's cursor, whatever the device.
void dvi_setcursor(double row, double column, int unit = kCurrentUnit);

// Moves the cursor or the printer's head. The head gets to an earlier row by a new page. Answers 0.
int dvi_devpos(double row, double column, int unit = kCurrentUnit);

// Writes the text up to its first NUL. Answers 0, or -1 when it went to standard error for want of an i/o object.
int dvi_devout(double row, double column, std::string_view text, Value color = {}, int unit = kCurrentUnit);

// The same at a cell of the screen, whatever the device.
void say_on_screen(int row, int column, std::string_view text, Value color = {});

}  // namespace dv
