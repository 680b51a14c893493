// What the menu bar `_TopBar`, the pull-down `_PopUp` and their subclasses share.
// A menu holds its items and each item holds its menu, so a filled menu lives until `axit` or `clear` empties it.
#pragma once

#include "core/runtime.h"

namespace dv {

// The id of the item chosen last; 0 when a menu was left without a choice.
inline int32_t menuChoiceId = 0;

namespace menu {

inline constexpr Ivar kItems{"aitems"}, kCurrent{"icurrent"};
inline constexpr Ivar kChanged{"lchanged"};  // the layout is out of date
inline constexpr Ivar kInputBlock{"binput"}, kColors{"ccolorspec"};
inline constexpr Ivar kLeft{"nleft"}, kRight{"nright"};
inline constexpr Ivar kRegion{"acoord"}, kEntries{"aentries"};  // the layout, which the subclasses keep

// Of a bar.
inline constexpr Ivar kRow{"nrow"}, kAssigned{"aassigned"}, kDelimiters{"cdelimiter"}, kSeparator{"cseparator"};

// Of a pull-down.
inline constexpr Ivar kTop{"ntop"}, kWidth{"nwidth"}, kOpen{"lopen"}, kTimeout{"ntimeout"};
inline constexpr Ivar kSubmenuMark{"csubmark"}, kSavedActions{"asave"};
inline constexpr Ivar kBorder{"cborder"};  // empty, or the frame's characters and then those of a separator line
constexpr size_t kFrameLength = 8, kSeparatorLength = 3;

inline bool is_bar(Value menu) { return menu.is_a("_TopBar"); }
inline bool is_pull_down(Value menu) { return menu.is_a("_PopUp"); }
inline std::string class_text(Value menu) { return is_bar(menu) ? "TopBar" : "PopUp"; }  // begins its error texts

// Positions count from 1, and 0 is none.
inline int item_count(Value menu) { return menu[kItems].size(); }
bool has_position(Value menu, Value position);
Value item_at(Value menu, int position);  // NIL where there is none
int position_named(Value menu, std::string_view name);
int current_position(Value menu);  // one beyond the items counts as none
// Empties the item list; the items are free to join another menu.
void free_items(Value menu);

// The first item from `position` on, in the direction of `step`, that is enabled and no separator.
int selectable_from(Value menu, int position, int step);

// Selects the first selectable item unless an enabled one is current. False, after error 902, when none is current.
bool ensure_current(Value menu);

// For the definitions of the two classes.
void add_common_members(Class& c);
void add_item_list(Class& c);
void add_navigation(Class& c);
void mark_changed(Method& m);
Value position_of_accelerator(Method& m);  // (nKey): of the first item with that `shortcut`

struct Coordinate {
  Ivar place;
  Name to_pixels;
};
// What both `init` methods do: arguments 1, 2 and so on are these coordinates, and the next one is the pixel flag.
void store_coordinates(Method& m, std::initializer_list<Coordinate> coordinates);

// Appends {level, position, object, text} for the menu, for each item and for the pull-downs below, depth first.
Value append_structure(Value entries, Value menu, int level);

// The menus on a way through a tree of them. A pull-down can be hung inside itself, so each walk keeps one.
class Path {
 public:
  bool enter(Value menu);  // false when the menu is on the way already

 private:
  std::vector<Held> menus_;
};

}  // namespace menu
}  // namespace dv
