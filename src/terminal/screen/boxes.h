// Frames. A frame string runs clockwise from the top-left corner, corner and side in turn; a ninth character fills.
#pragma once

#include <string_view>

#include "terminal/cells/cell.h"

namespace dv {

// As a frame argument; any other number is the single frame.
inline constexpr int kDoubleFrameType = 2;

// Draws in the output window and refreshes. The corners may be given in any order, and are held to the window.
// A short frame string repeats its last character; an empty one blanks the area.
void DvTui_DrawBox(CellRect box, std::string_view frame);

}  // namespace dv
