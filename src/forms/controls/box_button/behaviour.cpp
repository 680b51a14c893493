// What a box button does: focus, its state, its hot key and the exchange with its GET variable.
#include <cctype>

#include "core/keyboard/keys.h"
#include "forms/controls/box_button/box_button.h"

namespace dv::box_button {
namespace {

constexpr char kHotKeyMarker = '&';
constexpr int32_t kAltZero = 385, kAltOne = 376;  // Alt+1 to Alt+9 follow
constexpr control::FocusPlaces kFocus{entry(kHasFocus), entry(kFocusBlock)};

void setfocus(Method& m) {
  at(m.self, kStatus) = false;
  if (control::take_focus(m.self, kFocus)) at(m.self, kStatus) = true;
}

void killfocus(Method& m) {
  at(m.self, kStatus) = false;
  if (control::give_up_focus(m.self, kFocus)) at(m.self, kStatus) = true;
}

// select([lState]): a logical sets the state and NIL toggles it. A drawing subclass redraws.
Value select(Method& m) {
  if (m.self[control::kClassData].size() == 0) return false;
  const Value state = m.args[1];
  if (state.is_logical()) at(m.self, kBuffer) = state;
  if (state.is_nil()) at(m.self, kBuffer) = !at(m.self, kBuffer).is_true();
  if (at(m.self, kDisplayed).is_true() && at(m.self, kRedraw).is_true()) send(m.self, "display");
  return snapshot(at(m.self, kBuffer));
}

int32_t alt_code(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return key::alt(static_cast<char>(c));
  if (c == '0') return kAltZero;
  if (c >= '1' && c <= '9') return kAltOne + (c - '1');
  return key::none;
}

// isaccel(nKey): whether the key is Alt and the character after the caption's first "&".
Value isaccel(Method& m) {
  const std::string_view caption = at(m.self, kCaption).text_or("");
  const size_t marker = caption.find(kHotKeyMarker);
  const int32_t pressed = m.args.integer_or(1, key::none);
  if (marker == caption.npos || pressed <= UINT8_MAX) return false;
  const unsigned char hot =
      marker + 1 < caption.size() ? std::toupper(static_cast<unsigned char>(caption[marker + 1])) : 0;
  const int32_t code = alt_code(hot);
  return code != key::none && code == pressed;
}

// guivar2obj(): the value from the GET variable, which should be logical.
Value variable_to_object(Method& m) {
  const Value state = control::variable_value(m.self);
  if (!state.is_logical()) vgs_rte(Err::developer_warning, "GET variable type should be logical, assuming .F.");
  put(m.self, "value", state.is_logical() ? state : Value(false));
  return {};
}

}  // namespace

void add_behaviour(Class& c) {
  c.method("setfocus", setfocus)
      .method("killfocus", killfocus)
      .method("select", select, 1)
      .method("isaccel", isaccel, 1)
      .method("guivar2obj", variable_to_object)
      .method("guiobj2var", control::value_into_variable)
      .method("show", answers({}))
      .method("exec", [](Method& m) { return send(m.self, "show"); })
      .method("hittest", answers(0), 3)
      .method(
          "move", [](Method&) {}, 3)
      .method("clearmessage", answers({}));
}

}  // namespace dv::box_button
