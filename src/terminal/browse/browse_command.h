// BROWSE(): a DBEDIT() of the current work area in a frame, with a status line, field and memo editing, appending at
// the end and the Delete key. The state lasts from one call of its user function to the next.
#pragma once

#include <array>
#include <string>

#include "core/author/value.h"

namespace dv::browse_command {

// The six colours of the fifth argument.
enum Colour : int { kCells = 0, kFrame = 1, kEditedField = 2, kStatusLine = 3, kMemoText = 4, kMemoFrame = 5 };

struct BrowseState {
  std::array<std::string, 6> colours;
  int top = 0, left = 0, bottom = 0, right = 0;
  int status_row = 0, status_col = 0, status_width = 0, number_width = 1;
  bool confirm_abort = false;
  bool append_when_empty = false;
  bool append_mode = false;
  bool was_append_mode = false;
  bool top_hit = false, bottom_hit = false;
  int posted_move = 0;  // Up or Down that ended a field edit, for the browse to act on
  bool running = false;
};

inline BrowseState state;

// DISPLSTATU(): draws the status line and answers its text; "" when there is none.
std::string show_status();
// EDITFIELD(): edits the field in the cell at (row, col); answers whether the record took a new value.
bool edit_field(int field, Value row, Value col, Value browse);

}  // namespace dv::browse_command
