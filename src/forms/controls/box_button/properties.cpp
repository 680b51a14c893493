// The properties of `_BoxButt` over its `classdata`. An ASSIGN ignores a value that it does not take, and answers NIL.
#include "core/text/text.h"
#include "forms/controls/box_button/box_button.h"
#include "io/base/members.h"

namespace dv::box_button {
namespace {

constexpr size_t kFrameLength = 8;

bool is_frame(Value, Value text) { return text.text().empty() || text.text().size() >= kFrameLength; }
bool is_gui_font(Value, Value font) { return font.is_object() && font.is_a("_gFont"); }

bool has_state(Value self) { return self[control::kClassData].size() > 0; }

// NIL stores "", and an empty or blank text too.
Value assign_message(Method& m) {
  const Value text = m.args[1];
  if (text.is_nil() || text.is_text()) at(m.self, kMessage) = trimmed(text.text_or("")).empty() ? Value("") : text;
  return {};
}

// An empty text stores NIL.
Value assign_tooltip(Method& m) {
  const Value text = m.args[1];
  if (text.is_nil() || text.is_text()) at(m.self, kToolTip) = text.is_empty() ? Value() : text;
  return {};
}

template <Entry E>
Value assign_text_or_empty(Method& m) {
  const Value text = m.args[1];
  if (text.is_nil()) at(m.self, E) = "";
  if (text.is_text() && (E == kStyle || is_frame(m.self, text))) at(m.self, E) = text;
  return {};
}

Value assign_colorspec(Method& m) {
  if (m.args.is_text(1)) at(m.self, kColorSpec) = call("colorrepla", at(m.self, kColorSpec), m.args[1]);
  return {};
}

// A logical sets the state, and NIL toggles it.
Value assign_through_select(Method& m) { return send(m.self, "select", m.args[1]); }

Value value(Method& m) {
  const Value state = at(m.self, kBuffer);
  return !state.is_logical() || at(m.self, kNoValue).is_true() ? Value() : snapshot(state);
}

Value assign_value(Method& m) {
  const Value state = m.args[1];
  if (!state.is_logical() && !state.is_nil()) return {};
  at(m.self, kBuffer) = state.logical_or(false);
  at(m.self, kNoValue) = state.is_nil();
  return {};
}

}  // namespace

void add_properties(Class& c) {
  for (const auto& [name, place] : {std::pair{"bitmaps", kBitmaps}, {"coordnegat", kCoordNegative}, {"data", kData}}) {
    c.property(name, silent(entry(place), {}));
  }
  c.property("caption", silent(entry(kCaption), only(Type::text)))
      .property("enabled", silent(entry(kEnabled), only(Type::logical)))
      .property("valuechang", silent(entry(kValueChanged), only(Type::logical)))
      .property("fblock", silent(entry(kFocusBlock), or_nil(only(Type::block))))
      .property("handler", silent(entry(kHandler), or_nil(only(Type::block))))
      .property("sblock", silent(entry(kStateBlock), or_nil(only(Type::block))))
      .property("font", silent(entry(kFont), or_nil({.test = is_gui_font})))
      .read_only("buffer", entry(kBuffer))
      .read_only("hasfocus", entry(kHasFocus))
      .access("typeout", answers(false))
      .read_only("message", entry(kMessage))
      .assign("message", assign_message)
      .read_only("tooltip", entry(kToolTip))
      .assign("tooltip", assign_tooltip)
      .read_only("coldbox", entry(kColdBox))
      .assign("coldbox", assign_text_or_empty<kColdBox>)
      .read_only("hotbox", entry(kHotBox))
      .assign("hotbox", assign_text_or_empty<kHotBox>)
      .read_only("style", entry(kStyle))
      .assign("style", assign_text_or_empty<kStyle>)
      .read_only("colorspec", entry(kColorSpec))
      .assign("colorspec", assign_colorspec)
      .access("checked", [](Method& m) { return has_state(m.self) ? Value(at(m.self, kBuffer)) : Value(false); })
      .assign("checked", assign_through_select)
      .access("modified", [](Method& m) { return get(m.self, "buffer"); })
      .assign("modified", assign_through_select)
      .access("value", value)
      .assign("value", assign_value);
}

}  // namespace dv::box_button
