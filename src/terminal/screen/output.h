// Writing text into windows, through the output map and in the current colour. Nothing here refreshes, unless it says
// so. Where the window is null, or there is no screen, the text goes to standard output.
#pragma once

#include <string>
#include <string_view>

#include "terminal/screen/screen.h"

namespace dv {

// Converts the texts of a program that was written in ISO 8859-1, while SET 88 is off.
inline bool enableSourceIso_terminalIo = false;

// The cell that shows the byte now.
Cell mapped_cell(char byte);

// False at the end of the window, which never scrolls.
bool vgs_waddch(CellWindow* window, Cell cell);
Cell vgs_winch(const CellWindow* window);
void vgs_gwaddstr(CellWindow* window, std::string_view text);
// False, and nothing written, when the place is outside the window.
bool vgs_gmvwaddstr(CellWindow* window, CellPos place, std::string_view text);

// Console text: BEL rings, a run of line ends is one, and the window scrolls.
void CURSES_DV_SGwaddstr(CellWindow* window, std::string_view text);

// The same at the logical cursor, which follows; and refreshes.
void write_console_text(std::string_view text);

// Into the output window, converted as `enableSourceIso_terminalIo` says. The logical cursor stays.
void DvTui_yx_out_str(CellPos place, std::string_view text);
void DvTui_yx_out_chr(CellPos place, char character);

// Writes at the logical cursor, advances it and refreshes. A text too long for the row goes on under its beginning.
void DvTui_devout(std::string_view text, const std::string& colour = {});

// Blanks a region in the current colour; `_clr_screen` also shows it.
void clr_w_blanks(CellWindow& window, const CellRect& region);
void _clr_screen(CellWindow* window, const CellRect& region);
// Gives a region the current colour, and shows it.
void DvTui_colorwin(const CellRect& region, CellWindow* window);

}  // namespace dv
