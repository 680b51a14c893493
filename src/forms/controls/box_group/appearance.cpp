// How a box group looks: caption, message, colours, frames, font and frame style. An ASSIGN ignores a value that it
// does not take, and answers NIL.
#include "core/text/text.h"
#include "forms/controls/box_group/box_group.h"
#include "io/base/members.h"

namespace dv::box_group {
namespace {

constexpr size_t kFrameLength = 8;
constexpr int kFrameStyles[] = {0, 17, 33, 49};

bool is_frame(Value, Value text) { return text.text().empty() || text.text().size() >= kFrameLength; }
bool is_gui_font(Value, Value font) { return call("isobjclass", font, "_gfont").is_true(); }
bool is_frame_style(Value, Value n) {
  for (const int style : kFrameStyles) {
    if (n.number() == style) return true;
  }
  return false;
}

// A text or NIL; an empty one, NIL included, is stored as "".
template <Entry E>
Value assign_text(Method& m) {
  const Value text = m.args[1];
  if (text.is_text() || text.is_nil()) at(m.self, E) = text.is_empty() ? Value("") : text;
  return {};
}

template <Entry E>
Value assign_frame(Method& m) {
  const Value frame = m.args[1];
  if (frame.is_nil() || (frame.is_text() && is_frame(m.self, frame))) at(m.self, E) = frame.is_nil() ? "" : frame;
  return {};
}

// setcolor(cColor) and setstyle(cStyle): given to every item, and kept.
template <Entry E>
Value give_items(Method& m, Name property) {
  if (m.args.is_text(1)) {
    for (const Value item : snapshot(items(m.self)).elements()) put(item, property, m.args[1]);
    at(m.self, E) = m.args[1];
  }
  return snapshot(at(m.self, E));
}

}  // namespace

void add_appearance(Class& c) {
  c.property("caption", silent(entry(kCaption), only(Type::text)))
      .read_only("message", entry(kMessage))
      .assign("message", assign_text<kMessage>)
      .read_only("tooltip", entry(kToolTip))
      .assign("tooltip", assign_text<kToolTip>)
      .read_only("colorspec", entry(kColorSpec))
      .assign("colorspec", answering_nil([](Method& m) {
                if (m.args.is_text(1)) at(m.self, kColorSpec) = call("colorrepla", at(m.self, kColorSpec), m.args[1]);
              }))
      .read_only("coldbox", entry(kColdBox))
      .assign("coldbox", assign_frame<kColdBox>)
      .read_only("hotbox", entry(kHotBox))
      .assign("hotbox", assign_frame<kHotBox>)
      .property("font", silent(entry(kFont), or_nil({.test = is_gui_font})))
      .property("framestyle", silent(entry(kFrameStyle), {.type = Type::number, .test = is_frame_style}))
      .property("framewidth", silent(entry(kFrameWidth), at_least(0)))
      .method(
          "setcolor", [](Method& m) { return give_items<kSetColor>(m, "colorspec"); }, 1)
      .method(
          "setstyle", [](Method& m) { return give_items<kSetStyle>(m, "style"); }, 1)
      .method("clearmessage", answers({}))
      .method("hittest", answers(0), 3)
      .method(
          "move", [](Method&) {}, 3);
}

}  // namespace dv::box_group
