// One item of a colour string, such as "W+/B".
#pragma once

#include <string>
#include <string_view>

#include "terminal/cells/cell.h"

namespace dv {

struct ColourItem {
  Cell attribute = 0;  // the colour pair alone
  int foreground = kCellBlack;
  int background = kCellBlack;
  Cell modifiers = 0;

  // A monochrome screen has only the modifiers.
  Cell cell_bits(bool in_colour) const { return (in_colour ? attribute : 0) | modifiers; }
};

// An empty text leaves the item as it is. A name that is no colour raises 329 and counts as black.
void DvTui_analyse(std::string_view text, ColourItem& item, bool in_colour);

// The canonical text: "+W/B".
std::string DvTui_color_string(const ColourItem& item);

}  // namespace dv
