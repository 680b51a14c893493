// Single colours: the palette of 17 colour letters, their aliases and numbers, and "#RRGGBB" texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dv {

inline constexpr int kMaxComponent = 255;

struct Rgb {
  int red = 0, green = 0, blue = 0;

  // Red is the low byte of a packed RGB number.
  static constexpr Rgb unpacked(int number) { return {number & 0xFF, number >> 8 & 0xFF, number >> 16 & 0xFF}; }

  bool operator==(const Rgb&) const = default;
};

// Among letters equally near, the earlier in the palette.
std::string_view vgsNearestColorLetter(int red, int green, int blue);

// "#RRGGBB", or "" when a component is out of range.
std::string vgsRgb2HexText(int red, int green, int blue);

// RGB2COLORS: the nearest letter; in GUI mode the exact letter, or else "#RRGGBB".
std::string color_name_of(Rgb rgb);

// These read the first name of a colour string, in any case.
std::string first_color_name(std::string_view colors);      // in capitals, without "*", and with "+" at its end
std::optional<Rgb> rgb_of_name(std::string_view colors);    // of a letter, an alias or a colour number
std::optional<Rgb> rgb_of_hex(std::string_view colors);     // of "#RRGGBB"; a malformed one raises 902
std::string_view vgsRgb2ColorLetter(std::string_view hex);  // the nearest letter, or ""

// The row of an upper-case name in the table of names, or -1. "*" and a leading "+" are understood.
int vgsColorNameIndex(std::string_view name);

// A colour string with every name in its canonical letters. An unknown name stays, or with `drop_unknown` goes.
std::string vgsColorSpecLetters(std::string_view colors, bool drop_unknown);

// An attribute is the number of the foreground plus 16 times that of the background: 31 is "W+/B".
std::string vgsAttr2Color(int attribute);  // "" outside 0 to 255
int vgsColor2Attr(std::string_view colors);

}  // namespace dv
