// `_tPushButton`: a push button drawn on the character screen, and pressed there.
#include "forms/controls/push_button/push_button.h"

#include "builtins/text/replace.h"
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "forms/controls/reader_frame.h"
#include "io/console/positions.h"
#include "terminal/controls/drawing.h"

namespace dv::push_button {
namespace {

constexpr size_t kFrameLength = 8;  // a style this long is a frame around the caption
constexpr double kPressSliceSeconds = 0.3;
constexpr char kHotKeyMark = '&';

// The items of `colorspec`.
enum ColorItem : int { kPlain = 1, kFocused = 2, kPressed = 3, kHotKey = 4 };

void write_at(int row, int col, std::string_view text, const std::string& color) {
  const TemporaryScope temporaries;
  controls::write_at({row, col}, text, make_text(color));
}

struct Caption {
  std::string text;  // without the hot key marks
  size_t hot_key;    // the place of the first mark, counted from 1; 0 for none
  std::string letter;
};

Caption caption_of(Value button) {
  const std::string caption(get(button, "caption").text_or(""));
  const size_t mark = caption.find(kHotKeyMark);
  const bool marked = mark != caption.npos && mark + 1 < caption.size();
  return {replaced(caption, "&", ""), marked ? mark + 1 : 0, marked ? caption.substr(mark + 1, 1) : ""};
}

// show([lPressed]): the caption alone, between the two characters of the style, or in a frame of eight.
Value show(Method& m) {
  const bool focused = get(m.self, "hasfocus").is_true(), pressed = m.args.logical_or(1, false);
  const Held items(get(m.self, "colorspec"));
  const std::string color = controls::colour_item(items, focused ? (pressed ? kPressed : kFocused) : kPlain);
  const std::string style(get(m.self, "style").text_or(""));
  const Caption caption = caption_of(m.self);
  const int row = held_cell(m.self[kRow], 0), col = held_cell(m.self[kCol], 0);
  const bool plain = trimmed(style).empty();
  if (plain) {
    write_at(row, col, caption.text, color);
  } else if (style.size() >= kFrameLength) {
    call("dispbox", row - 1, col, row + 1, col + static_cast<int>(caption.text.size()) + 1, style, color);
    write_at(row, col + 1, caption.text, color);
  } else {
    write_at(row, col, style.substr(0, 1) + caption.text + style.substr(1, 1), color);
  }
  if (caption.hot_key > 0 && !focused) {
    write_at(row, col + static_cast<int>(caption.hot_key) - (plain ? 1 : 0), caption.letter,
             controls::colour_item(items, kHotKey));
  }
  call("setpos", row, plain ? col : col + 1);
  return {};
}

// Until Esc or the key, or until no key can come.
void wait_for_release(int key) {
  for (Loop pass; controls::key_can_come(); pass.release_temporaries()) {
    const int code = call("inkeytrap", kPressSliceSeconds).integer_or(key::none);
    if (code == key::escape || code == key) return;
  }
}

// select([nKey]): the pressed look, the state block, the released look. With a key it waits for that key first.
void select(Method& m) {
  if (!get(m.self, "hasfocus").is_true() || !is_ready(m.self)) return;
  m.self[kBuffer] = true;
  send(m.self, "show", true);
  if (const int key = m.args.integer_or(1, key::none); key != key::none) wait_for_release(key);
  if (const Value block = get(m.self, "sblock"); block.is_block()) eval(block, true, m.self);
  send(m.self, "show", false);
}

// Refused by the mode or by the base class, the button stays inert: it draws but never presses.
void init(Method& m) {
  m.self[kDirty] = true;
  if (call("_checkinit", "_tPushButton").is_true()) m.inherited();
}

}  // namespace

DV_CLASS(_tPushButton, _tpushbutton) {
  c.parent("_PushButton").method("init", init, 7).method("select", select, 1).method("show", show, 1);
}

}  // namespace dv::push_button
