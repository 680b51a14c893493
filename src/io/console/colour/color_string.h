// Colour strings: items divided by ",", each a foreground and optionally "/" and a background.
// A part with "?" stands for the application's background colour.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/author/value.h"

namespace dv {

// The public names of the colour classes of every i/o mode.
inline constexpr char kColorClass[] = "color";
inline constexpr char kColorPairClass[] = "colorpair";

// The parts are as written, without blanks around them. An empty part has its default.
struct ColorItem {
  std::string foreground = "W", background = "N";

  std::string text() const { return foreground + '/' + background; }
  bool operator==(const ColorItem&) const = default;
};

// COLOR2STRA
std::vector<ColorItem> color_items(std::string_view colors);

// COLOR2ARR: an array of {foreground, background}.
enum class EmptyPart { has_default, nil };
Value color_parts(std::string_view colors, EmptyPart empty = EmptyPart::has_default);

// COLORREPLA: the new items over the old ones. A new part "-" keeps the old part.
std::string merged_colors(std::string_view old_colors, std::string_view new_colors);

// _ARR2COLOR: the colour string of a colour object, or of a list of texts, text pairs and RGB pairs.
std::string color_string_of(Value color);

// _COLOR2SPE: the colour string of a control. It is the items `numbers`, counted from 1, of `color` or else of
// SETCOLOR(); but the class's own `defaults` as long as the program has chosen no colours at all.
std::string control_colors(Value color, std::span<const int> numbers, std::string_view defaults);

}  // namespace dv
