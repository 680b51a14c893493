// `_tRadioGroup`: draws the frame of a radio group and its caption, and has its items draw themselves.
#include "forms/controls/box_group/box_group.h"
#include "io/console/positions.h"
#include "terminal/controls/drawing.h"

namespace dv::box_group {
namespace {

constexpr int kFrameColour = 1;

void init(Method& m) {
  m.super("init", m.args[1], m.args[2], m.args[3], m.args[4], m.args[5]);
  at(m.self, kItemRedraw) = true;
  control::trace_with_stack("-> _tRadioGroup:Init() ");
}

int cells(Value group, Name member) { return held_cell(get(group, member), 0); }

void draw_frame(Value self) {
  const int top = cells(self, "top"), left = cells(self, "left"), bottom = cells(self, "bottom");
  const int right = cells(self, "right");
  const Value colour = make_text(controls::colour_item(get(self, "colorspec"), kFrameColour));
  const Value frame = get(self, "hasfocus").is_true() ? get(self, "hotbox") : get(self, "coldbox");
  call("dispbox", top, left, bottom, right, frame, colour);
  const std::string caption(get(self, "caption").text_or(""));
  if (caption.find_first_not_of(' ') == caption.npos) return;
  const int caprow = cells(self, "caprow"), capcol = cells(self, "capcol");
  const TemporaryScope temporaries;
  if (caprow == 0 && capcol == 0) {
    call("devpos", top, left + 1);
    call("devout", caption.substr(0, static_cast<size_t>(std::max(0, right - left - 1))), colour);
  } else {
    call("devpos", caprow, capcol);
    call("devout", caption, colour);
  }
}

// display(): the frame with every item when it is due, and the current item always.
Value display(Method& m) {
  const Value self = m.self;
  if (!at(self, kDisplayed).is_true()) {
    m.super("display");
    control::trace_with_stack("-> _tRadioGroup:Display() ");
    if (kTraceObjects.on()) call("_displobj_", self);
    if (!at(self, kStatus).is_true()) return self;
  }
  if (at(self, kFrameRedraw).is_true()) {
    draw_frame(self);
    for (const Value item : snapshot(items(self)).elements()) send(item, "display", true);
    at(self, kFrameRedraw) = false;
  }
  if (current(self) == 0) send(self, "firstitem");
  if (current(self) > 0) send(items(self)[current(self)], "display");
  return self;
}

void setfocus(Method& m) {
  const Value self = m.self;
  if (get(self, "hasfocus").is_true()) return;
  m.super("setfocus");
  send(self, "display");
  if (!get(self, "getenabled").is_logical()) at(self, kSavedMessage) = controls::show_message(get(self, "message"));
}

// The layout is worked out anew at the next display.
void killfocus(Method& m) {
  const Value self = m.self;
  if (get(self, "hasfocus").is_true()) {
    m.super("killfocus");
    send(self, "display");
    if (!get(self, "getenabled").is_logical()) controls::restore_message(at(self, kSavedMessage));
  }
  at(self, kDisplayed) = false;
}

// The group lets go of its buttons.
Value axit(Method& m) {
  if (Var list = at(m.self, kItems); list.is_array()) {
    for (Var item : list.elements()) item = Value();
    list = Value();
  }
  control::trace_axit(m.self);
  return {};
}

}  // namespace

DV_CLASS(_tRadioGroup, _tradiogroupnew) {
  c.parent("_RadioGroup")
      .method("init", init, 5)
      .method("display", display)
      .method("setfocus", setfocus)
      .method("killfocus", killfocus)
      .method("axit", axit);
}

}  // namespace dv::box_group
