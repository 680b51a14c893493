// What the terminal check box and radio button do alike: how they start, where their marks and colours come from,
// how they draw their state, and the message they show while they have the focus outside READ.
#pragma once

#include "forms/controls/box_button/box_button.h"
#include "terminal/controls/drawing.h"

namespace dv::box_button {

// Where a button takes its marks and colours from.
struct Look {
  int setting;                       // the global setting of the default look: brackets and the two marks
  const char* fallback;              // the look when that setting is no text
  size_t full_style;                 // a style of so many characters gives its own marks
  int plain, focused;                // the colour items of brackets and mark, without and with the focus
  controls::CaptionColours caption;  // and those of the caption
};

// init(): the parent's with the same five arguments; from then on `select` redraws. The trace line names the class.
void init_drawing(Method& m, const char* trace);

// Marks and colours as the style and the colour specification give them now, then the caption unless told not to.
void take_look(Value self, const Look& look, bool with_caption = true);

// The cell of the button's left bracket, and the colour of brackets and mark with the focus it has.
CellPos place_of(Value self);
Value state_colour(Value self);

// The brackets of the style and the mark of the state; the cursor rests on the mark.
void draw_state(Value self);

// setfocus(): the parent's; outside READ the button's message, when it shows one, covers the message line.
void focus_with_message(Method& m);

}  // namespace dv::box_button
