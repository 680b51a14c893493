// `_tRadioButton`: draws a radio button as two brackets and a mark, its caption beside them.
#include "core/global_setting_ids.h"
#include "terminal/controls/box_buttons.h"

namespace dv::box_button {
namespace {

enum Colour : int { kPlain = 1, kFocused = 3, kCaptionText = 5, kHotKey = 6, kDisabled = 8 };
// The opening bracket, the off and on marks, the closing bracket; a style of four characters gives them itself.
constexpr Look kLook{gset::radio_button_look, "( *)", 4, kPlain, kFocused, {kCaptionText, kHotKey, kDisabled}};

// display([lFull]): brackets and mark in the colour of the focus; with .T., and at the first display, marks, colours
// and caption anew, from the present style and colours.
Value display(Method& m) {
  const Value self = m.self;
  bool full = m.args[1].is_logical() && m.args[1].logical();
  if (!at(self, kDisplayed).is_true()) {
    m.super("display");
    if (!at(self, kStatus).is_true()) return self;
    full = true;
  }
  if (full) take_look(self, kLook);
  draw_state(self);
  return {};
}

void killfocus(Method& m) {
  const Value self = m.self;
  if (!get(self, "hasfocus").is_true()) return;
  m.super("killfocus");
  send(self, "display");
  if (get(self, "getenabled").is_nil()) send(self, "clearmessage");
}

Value clearmessage(Method& m) {
  controls::restore_message(at(m.self, kSavedMessage));
  return {};
}

}  // namespace

DV_CLASS(_tRadioButton, _tradiobuttonnew) {
  c.parent("_RadButton")
      .method(
          "init", [](Method& m) { init_drawing(m, "-> _tRadioButton:Init() "); }, 5)
      .method("display", display, 1)
      .method("setfocus", focus_with_message)
      .method("killfocus", killfocus)
      .method("clearmessage", clearmessage)
      .method("axit", [](Method& m) { return control::trace_axit(m.self), Value(); });
}

}  // namespace dv::box_button
