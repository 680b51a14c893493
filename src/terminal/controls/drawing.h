// How the terminal's box buttons and groups draw: through the screen built-ins, in character cells.
#pragma once

#include <string>

#include "core/runtime.h"
#include "terminal/cells/cell.h"

namespace dv::controls {

// Item `number` of a colour specification, counted from 1, as "foreground/background". A missing item is the first,
// so that a short specification (any SETCOLOR() but the default gives one) still draws every part.
std::string colour_item(Value colours, int number);

// Writes text at a cell in a colour, as DEVOUT() does.
void write_at(CellPos place, std::string_view text, Value colour);

// The colour items of a caption: its text, its hot key, and the text of a disabled control.
struct CaptionColours {
  int text, hot_key, disabled;
};

// Writes the caption without its first "&"; the character after the "&" is written again in the hot key's colour.
void draw_caption(CellPos place, std::string_view caption, bool enabled, Value colours, const CaptionColours& items);

// The brackets of a button's style (its first and fourth characters, where it has them) and the mark between them.
// The cursor stays on the mark.
void draw_mark(CellPos place, std::string_view style, std::string_view mark, Value colour);

// _MESSAGE() over the message line while a control has the focus outside READ; `restore` puts back what `show` saved.
Value show_message(Value message);
void restore_message(Var saved);

}  // namespace dv::controls
