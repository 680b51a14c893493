#include "terminal/controls/box_buttons.h"

#include "io/console/positions.h"

namespace dv::box_button {
namespace {

int cells(Value button, Name member) { return held_cell(get(button, member), 0); }

}  // namespace

void init_drawing(Method& m, const char* trace) {
  m.super("init", m.args[1], m.args[2], m.args[3], m.args[4], m.args[5]);
  at(m.self, kRedraw) = true;
  control::trace_with_stack(trace);
  if (kTraceObjects.on()) call("_displobj_", m.self);
}

void take_look(Value self, const Look& look, bool with_caption) {
  const std::string style(get(self, "style").text_or(""));
  const std::string marks = style.size() >= look.full_style
                                ? style
                                : std::string(call("_globsetti", look.setting, look.fallback).text_or(look.fallback));
  at(self, kClearMark) = marks.substr(1, 1);
  at(self, kSetMark) = marks.substr(2, 1);
  const Value colours = get(self, "colorspec");
  at(self, kFocusColor) = controls::colour_item(colours, look.focused);
  at(self, kPlainColor) = controls::colour_item(colours, look.plain);
  const std::string caption(get(self, "caption").text_or(""));
  if (caption.empty() || !with_caption) return;
  controls::draw_caption({cells(self, "caprow"), cells(self, "capcol")}, caption, get(self, "enabled").is_true(),
                         colours, look.caption);
}

CellPos place_of(Value self) { return {cells(self, "row"), cells(self, "col")}; }

Value state_colour(Value self) {
  return snapshot(at(self, get(self, "hasfocus").is_true() ? kFocusColor : kPlainColor));
}

void draw_state(Value self) {
  const Value mark = at(self, get(self, "buffer").is_true() ? kSetMark : kClearMark);
  controls::draw_mark(place_of(self), get(self, "style").text_or(""), mark.text_or(""), state_colour(self));
}

void focus_with_message(Method& m) {
  const Value self = m.self;
  if (get(self, "hasfocus").is_true()) return;
  m.super("setfocus");
  if (get(self, "getenabled").is_logical()) return;
  const Value message = get(self, "message");
  const bool shows = (message.is_text() || message.is_block()) && at(self, kShowMessage).is_true();
  at(self, kSavedMessage) = shows ? controls::show_message(message) : make_array();
}

}  // namespace dv::box_button
