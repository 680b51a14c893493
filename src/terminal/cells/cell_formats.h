// The three byte forms of a window's cells. All run row by row, from left to right.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "terminal/cells/cell_window.h"

namespace dv {

// A screen string: rows - 1, columns - 1, then each cell's four bytes, least significant first. The bytes 00, E4 and
// 1A are written as E4 01, E4 02 and E4 03, so that the string survives a memo field.
// No string describes a window of more than 256 rows or columns.
std::optional<std::string> Scr2Str(const CellWindow& window);
// No window comes of a string that ends before its last cell. The window lies at the screen's origin.
std::optional<CellWindow> Str2Scr(std::string_view text);

// A screen file's image: each cell's four bytes, most significant first, and nothing else.
std::string screen_image(const CellWindow& window);
// Fills the window with as many whole cells as there are; answers the number of bytes taken.
std::size_t load_screen_image(CellWindow& window, std::string_view image);

// A DOS screen string has a character byte and an attribute byte for each cell. The attribute's bits 0-2 are the
// foreground, bit 3 brightens it, bits 4-6 are the background, bit 7 blinks.
inline constexpr int kDosBright = 0x08;
inline constexpr int kDosBackgroundShift = 4;
inline constexpr int kDosBlink = 0x80;
std::string dos_screen(const CellWindow& window, int rows, int cols, bool in_colour);

}  // namespace dv
