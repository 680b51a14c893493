// `_tCheckBox`: draws a check box as two brackets and a mark, its caption beside them.
#include "core/global_setting_ids.h"
#include "forms/controls/box_button/box_button.h"
#include "terminal/controls/drawing.h"

namespace dv::box_button {
namespace {

constexpr const char* kDefaultLook = "[ x]?";  // brackets, the clear mark, the set mark and the closing bracket
constexpr size_t kFullStyle = 5;
enum Colour : int { kPlain = 1, kFocused = 2, kCaptionText = 3, kHotKey = 4, kDisabled = 5 };

void init(Method& m) {
  m.super("init", m.args[1], m.args[2], m.args[3], m.args[4], m.args[5]);
  at(m.self, kRedraw) = true;
  control::trace_with_stack("-> _tCheckBox:Init() ");
  if (kTraceObjects.on()) call("_displobj_", m.self);
}

int cells(Value button, Name member) { return get(button, member).integer_or(0); }

// The marks, their colours and the caption: only at the first display.
void draw_fixed_parts(Value self) {
  const std::string style(get(self, "style").text_or(""));
  const std::string look =
      style.size() >= kFullStyle
          ? style
          : std::string(call("_globsetti", gset::check_box_look, kDefaultLook).text_or(kDefaultLook));
  at(self, kClearMark) = look.substr(1, 1);
  at(self, kSetMark) = look.substr(2, 1);
  const Value colours = get(self, "colorspec");
  at(self, kFocusColor) = controls::colour_item(colours, kFocused);
  at(self, kPlainColor) = controls::colour_item(colours, kPlain);
  const std::string caption(get(self, "caption").text_or(""));
  if (caption.empty() || !at(self, kShowMessage).is_true()) return;
  controls::draw_caption({cells(self, "caprow"), cells(self, "capcol")}, caption, get(self, "enabled").is_true(),
                         colours, {kCaptionText, kHotKey, kDisabled});
}

// display(): brackets, or a frame when the style is empty, and the mark in the colour of the focus.
Value display(Method& m) {
  const Value self = m.self;
  if (!at(self, kDisplayed).is_true()) {
    m.super("display");
    if (!at(self, kStatus).is_true()) return self;
    draw_fixed_parts(self);
  }
  const bool focused = get(self, "hasfocus").is_true();
  const Value colour = snapshot(at(self, focused ? kFocusColor : kPlainColor));
  const CellPos place{cells(self, "row"), cells(self, "col")};
  const std::string style(get(self, "style").text_or(""));
  if (style.empty()) {
    const Value frame = focused ? get(self, "hotbox") : get(self, "coldbox");
    if (!frame.is_empty()) call("dispbox", place.row - 1, place.col, place.row + 1, place.col + 2, frame, colour);
  }
  const Value mark = at(self, get(self, "buffer").is_true() ? kSetMark : kClearMark);
  controls::draw_mark(place, style, mark.text_or(""), colour);
  return {};
}

// Outside READ the check box's message covers the message line while it has the focus.
void setfocus(Method& m) {
  const Value self = m.self;
  if (get(self, "hasfocus").is_true()) return;
  m.super("setfocus");
  if (get(self, "getenabled").is_logical()) return;
  const Value message = get(self, "message");
  const bool shows = (message.is_text() || message.is_block()) && at(self, kShowMessage).is_true();
  at(self, kSavedMessage) = shows ? controls::show_message(message) : make_array();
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
      .method("init", init, 5)
      .method("display", display)
      .method("setfocus", setfocus)
      .method("killfocus", killfocus);
}

}  // namespace dv::box_button
