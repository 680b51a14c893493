// `_tCheckBox`: draws a check box as two brackets and a mark, its caption beside them.
#include "core/global_setting_ids.h"
#include "terminal/controls/box_buttons.h"

namespace dv::box_button {
namespace {

enum Colour : int { kPlain = 1, kFocused = 2, kCaptionText = 3, kHotKey = 4, kDisabled = 5 };
// Brackets, the clear mark, the set mark and the closing bracket; a style of five characters gives them itself.
constexpr Look kLook{gset::check_box_look, "[ x]?", 5, kPlain, kFocused, {kCaptionText, kHotKey, kDisabled}};

// display(): brackets, or a frame when the style is empty, and the mark in the colour of the focus. Marks, colours
// and caption are taken at the first display only.
Value display(Method& m) {
  const Value self = m.self;
  if (!at(self, kDisplayed).is_true()) {
    m.super("display");
    if (!at(self, kStatus).is_true()) return self;
    take_look(self, kLook, at(self, kShowMessage).is_true());
  }
  if (get(self, "style").text_or("").empty()) {
    const Value frame = get(self, "hasfocus").is_true() ? get(self, "hotbox") : get(self, "coldbox");
    const CellPos place = place_of(self);
    if (!frame.text_or("").empty()) {  // a frame of blanks is drawn too
      call("dispbox", place.row - 1, place.col, place.row + 1, place.col + 2, frame, state_colour(self));
    }
  }
  draw_state(self);
  return {};
}

void killfocus(Method& m) {
  const Value self = m.self;
  if (!get(self, "hasfocus").is_true()) return;
  m.super("killfocus");
  send(self, "display");
  if (!get(self, "getenabled").is_logical()) controls::restore_message(at(self, kSavedMessage));
}

}  // namespace

DV_CLASS(_tCheckBox, _tcheckboxnew) {
  c.parent("_CheckBox")
      .method(
          "init", [](Method& m) { init_drawing(m, "-> _tCheckBox:Init() "); }, 5)
      .method("display", display)
      .method("setfocus", focus_with_message)
      .method("killfocus", killfocus);
}

}  // namespace dv::box_button
