// Code page 437 as the screen shows it. Strings and cells hold its bytes; only the terminal sees Unicode.
#pragma once

#include <optional>

namespace dv {

// Control codes have glyphs too; 0 is a blank.
char32_t glyph_of(unsigned char byte);

// The byte for a typed character. Never a control code: typing a paragraph sign must not act as Ctrl+T.
std::optional<unsigned char> byte_of_glyph(char32_t glyph);

// The letter of the terminal's line-drawing set that comes closest, for terminals without Unicode.
std::optional<char> line_drawing_letter(unsigned char byte);

}  // namespace dv
