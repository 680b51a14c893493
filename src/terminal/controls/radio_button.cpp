// `_tRadioButton`: draws a radio button as two brackets and a mark, its caption beside them.
#include "core/global_setting_ids.h"
#include "forms/controls/box_button/box_button.h"
#include "terminal/controls/drawing.h"

namespace dv::box_button {
namespace {

constexpr const char* kDefaultLook = "( *)";  // the opening bracket, the off and on marks, the closing bracket
constexpr size_t kFullStyle = 4;
enum Colour : int { kPlain = 1, kFocused = 3, kCaptionText = 5, kHotKey = 6, kDisabled = 8 };

void init(Method& m) {
  m.super("init", m.args[1], m.args[2], m.args[3], m.args[4], m.args[5]);
  at(m.self, kRedraw) = true;
  control::trace_with_stack("-> _tRadioButton:Init() ");
  if (kTraceObjects.on()) call("_displobj_", m.self);
}

int cells(Value button, Name member) { return get(button, member).integer_or(0); }

// Marks, colours and caption anew, from the present style and colours.
void draw_fully(Value self) {
  const std::string style(get(self, "style").text_or(""));
  const std::string look =
      style.size() >= kFullStyle
          ? style
          : std::string(call("_globsetti", gset::radio_button_look, kDefaultLook).text_or(kDefaultLook));
  at(self, kClearMark) = look.substr(1, 1);
  at(self, kSetMark) = look.substr(2, 1);
  const Value colours = get(self, "colorspec");
  at(self, kFocusColor) = controls::colour_item(colours, kFocused);
  at(self, kPlainColor) = controls::colour_item(colours, kPlain);
  const std::string caption(get(self, "caption").text_or(""));
  if (caption.empty()) return;
  controls::draw_caption({cells(self, "caprow"), cells(self, "capcol")}, caption, get(self, "enabled").is_true(),
                         colours, {kCaptionText, kHotKey, kDisabled});
}

// display([lFull]): brackets and mark in the colour of the focus; with .T., and at the first display, all of it.
Value display(Method& m) {
  const Value self = m.self;
  bool full = m.args[1].is_logical() && m.args[1].logical();
  if (!at(self, kDisplayed).is_true()) {
    m.super("display");
    if (!at(self, kStatus).is_true()) return self;
    full = true;
  }
  if (full) draw_fully(self);
  const Value colour = snapshot(at(self, get(self, "hasfocus").is_true() ? kFocusColor : kPlainColor));
  const Value mark = at(self, get(self, "buffer").is_true() ? kSetMark : kClearMark);
  controls::draw_mark({cells(self, "row"), cells(self, "col")}, get(self, "style").text_or(""), mark.text_or(""),
                      colour);
  return {};
}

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
  if (get(self, "getenabled").is_nil()) send(self, "clearmessage");
}

Value clearmessage(Method& m) {
  controls::restore_message(at(m.self, kSavedMessage));
  return {};
}

}  // namespace

DV_CLASS(_tRadioButton, _tradiobuttonnew) {
  c.parent("_RadButton")
      .method("init", init, 5)
      .method("display", display, 1)
      .method("setfocus", setfocus)
      .method("killfocus", killfocus)
      .method("clearmessage", clearmessage)
      .method("axit", [](Method& m) { return control::trace_axit(m.self), Value(); });
}

}  // namespace dv::box_button
