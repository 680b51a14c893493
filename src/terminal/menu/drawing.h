// How the terminal's menus and dialogs write. Everything goes through the screen built-ins, and so into the current
// window.
#pragma once

#include <string>

#include "core/runtime.h"
#include "terminal/cells/cell.h"

namespace dv::menu {

void write_at(CellPos place, std::string_view text, std::string_view colours = {});
std::string fitted(std::string text, int width);  // padded with blanks, or cut
inline int length(std::string_view text) { return static_cast<int>(text.size()); }

// The items of a menu's colour string, counted from 1.
enum ColourItem { kEntry = 1, kCurrentEntry, kHotKey, kCurrentHotKey, kDisabledEntry, kMessageLine = 7 };

// Of a menu that has none, SETCOLOR() becomes its colour string.
std::string colours_of(Value menu);
std::string colour_item(std::string_view colours, ColourItem item);  // the first item stands in for a missing one

// The colour of a hot key: that item of the colours where it stands out, else the first with its brightness reversed.
std::string _SHORTCOLO(std::string colours, int item);

// An item's caption as it is shown: without the marker.
struct Caption {
  explicit Caption(Value item);

  std::string text;
  int hot_key = -1;  // its index in the text
  int initial = 0;   // the first character that is no blank, in lower case
};

// Draws the hot key over the text that was written at `place`.
void write_hot_key(CellPos place, std::string_view text, int hot_key, std::string_view colour);

// The item's message is shown, and answers a handle, or NIL when there is none. NIL removes the one shown last.
Value DISPLAYMES(Value item, std::string_view colour);
void UNDISPLAYM(Value handle);

}  // namespace dv::menu
