// The layout that a bar or a pull-down keeps in its object: where each item is shown, and what lay under the menu.
#pragma once

#include <optional>
#include <string>

#include "core/author/value.h"
#include "terminal/cells/cell.h"

namespace dv::menu {

struct Entry {
  CellPos place;
  std::string text;
  int initial;
  Value item;
};

void append_entry(Value menu, const Entry& entry);
int entry_count(Value menu);
std::optional<Entry> entry_at(Value menu, int position);

bool needs_layout(Value menu);
// Takes the old picture off the screen, and forgets the entries.
void begin_layout(Value menu);
void finish_layout(Value menu, const CellRect& region);

bool has_region(Value menu);  // false once the menu is taken off the screen
CellRect region_of(Value menu);
// Keeps what lies in the region, unless that is kept already.
void save_region(Value menu);
// Puts it back and forgets the region, so that the next `display` lays the menu out anew.
void restore_region(Value menu);

}  // namespace dv::menu
