// The list box `_ListBox`, base of the list and drop-down boxes of every i/o mode. It keeps items, current item,
// geometry, focus and the drop-down state in the array `classdata`, and draws nothing: `display` is the subclasses'.
#pragma once

#include <cmath>

#include "core/runtime.h"
#include "forms/controls/control_members.h"

namespace dv::list_box {

using control::kClassData;

// The entries of `classdata`. The terminal and GUI subclasses address them by these numbers, so they are fixed.
enum class LBox : int {
  items = 1,     // the item records, in display order
  current = 2,   // the current item, 0 for none
  top_item = 3,  // the first visible item, as `settop` stored it
  top = 4,       // the edges, in the internal measure
  bottom = 5,
  left = 6,
  right = 7,
  caption_row = 8,
  caption_col = 9,
  caption = 10,
  message = 11,
  bitmap = 12,
  style = 13,  // the fifth argument of the object form
  colors = 14,
  cold_box = 15,  // the frame without focus
  hot_box = 16,   // and with it
  focus_block = 17,
  select_block = 18,
  input_block = 19,
  drop_down = 20,
  has_focus = 21,
  is_open = 22,
  value_changed = 23,  // the items or the current item changed since the last `display`
  displayed = 25,      // `display` has run: from then on a change draws anew
  selected_count = 27,
  selected_first = 28,
  vscroll = 30,
  owner = 31,
  font = 32,
  id = 33,
  selection_position = 35,  // of the GUI subclass
  tooltip = 38,
  status = 39,  // the outcome of the last change: cleared when it starts, set once it took effect
  height = 40,
  in_pixels = 41,
  hit_top = 42,
  hit_bottom = 43,
  widget = 45,        // the GUI handle; NIL without a widget
  marker = 53,        // of a drop-down list
  list_save = 54,     // the screen under the box: {top, left, bottom, right, screen value}, or empty
  caption_save = 55,  // the same under the caption
  column_left = 56,   // the first text column shown
  text_width = 57,
  longest_text = 58,
  select_by_click = 59,
  select_by_space = 60,
  gui_color = 61,
};
inline constexpr int kEntryCount = 61;

// An item record: {text, data, selectable, bitmap, selected}.
enum class Field : int { text = 1, data = 2, selectable = 3, bitmap = 4, selected = 5 };
inline constexpr int kFieldCount = 5;

// The scroll codes of `scroll`.
enum class ScrollCode : int { line_up = -3074, line_down = -3075, page_up = -3076, page_down = -3077 };

inline Var entry(Value box, LBox which) { return box[kClassData][which]; }
inline bool flag(Value box, LBox which) { return entry(box, which).is_true(); }
inline void set_status(Value box, bool done) { entry(box, LBox::status) = done; }

inline Value items_of(Value box) { return entry(box, LBox::items); }
inline int item_count(Value box) { return items_of(box).size(); }
inline bool has_item(Value box, int number) { return number >= 1 && number <= item_count(box); }
inline int current_item(Value box) { return entry(box, LBox::current).integer_or(0); }
inline bool is_selectable(Value box, int number) { return items_of(box)[number][Field::selectable].is_true(); }
// A list holds an array's worth of items at most. When it is full this raises 409 with `refusal` and is false.
bool has_room(Value box, const char* refusal);

// Whether a value is a number of the types that positions take.
inline bool is_position(Value value) { return value.is_numeric(); }

// The item that a number names, where 0 stands for the current item. NaN names none (0): converted to an integer it
// would be 0, and a position that is no number must not remove or change the current item.
inline int named_item(Value box, Value position) {
  if (std::isnan(position.number())) return 0;
  const int number = position.integer();
  return number == 0 ? current_item(box) : number;
}

// A new record, or one taken from an array whose first two elements are copied and whose flags count when logical.
Value new_record(Value text, Value data = {});
Value record_from(Value elements);

// Sends `display` once the box is on the screen.
void display_if_shown(Value box);

// The longest text of all items.
int longest_text(Value box);

// The members of the other files.
void add_items(Class& c);
void add_filling(Class& c);
void add_navigation(Class& c);
void add_geometry(Class& c);

}  // namespace dv::list_box
