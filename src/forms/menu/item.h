// The class `_MenuItem`: a command, the opener of a pull-down, or a separator line.
#pragma once

#include "core/runtime.h"

namespace dv::menu {

// The values of an item's `itype`.
enum ItemType : int { kUnattached = 0, kOnBar = 1, kOnPullDown = 2, kSeparatorItem = 4 };

// Counts down: items get the ids -1, -2 and so on, which read as 1, 2 and so on.
inline int32_t nMenuItemIds = 0;

inline constexpr char kHotKeyMarker = '&';
inline constexpr std::string_view kSeparatorCaption = "\xC4";
inline constexpr std::string_view kDefaultStyle = "\xFB\x1A";  // a check mark and an arrow

inline bool is_item(Value value) { return value.is_a("_MenuItem"); }
inline bool is_enabled(Value item) { return get(item, "enabled").is_true(); }
inline bool is_separator(Value item) { return send(item, "isseparator").is_true(); }
inline bool is_selectable(Value item) { return is_enabled(item) && !is_separator(item); }

// The `itemname` that a text stands for.
std::string item_name(std::string_view text);

// A rule for the `font` of items and bars.
inline bool is_gui_font(Value, Value font) { return font.is_a("_gFont"); }

}  // namespace dv::menu
