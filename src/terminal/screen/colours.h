// The five colours of SETCOLOR(), and which of them `cur_attribs` holds.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/util/scope.h"
#include "terminal/screen/colour_item.h"

namespace dv {

// The numbers of COLORSELECT().
enum ColourRole : int { kStandardItem, kEnhancedItem, kBorderItem, kBackgroundItem, kUnselectedItem, kColourItems };

using ColourSetting = std::array<ColourItem, kColourItems>;

// Sets the colours that a new screen starts with.
void DvTui_BoxInit();

// Applies a colour string and selects its standard colour. An absent item stays; an empty string is the default.
// Does nothing without a screen.
void DvTui_color_to(std::string_view colours);
inline void DvTui_setcolor(std::string_view colours) { DvTui_color_to(colours); }
void select_colour(ColourRole role);

// To put the colours back exactly, which their text cannot do for an underlined or invisible item.
ColourSetting colour_setting();
void restore_colours(const ColourSetting& setting);  // and selects the standard colour

// A stack of `cur_attribs`, nine deep. Beyond that it forgets the newest; when empty it repeats the oldest.
void DvTui_push_vidattr();
void DvTui_pop_vidattr();

// Applies a colour string, unless it is blank, until the end of the scope.
class [[nodiscard]] ScopedColour : Pinned {
 public:
  explicit ScopedColour(std::string_view colours);
  ~ScopedColour();

 private:
  std::optional<ColourSetting> before_;
};

}  // namespace dv
