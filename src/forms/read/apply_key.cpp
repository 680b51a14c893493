// What each key does in a Get.
#include <optional>

#include "core/global_settings.h"
#include "core/keyboard/key_buffer.h"
#include "core/keyboard/keys.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/text/text.h"
#include "forms/get/edit_buffer.h"
#include "forms/read/key_traps.h"
#include "forms/read/reader.h"
#include "forms/read/scoreboard.h"
#include "forms/read/state.h"
#include "io/console/key_bindings.h"

namespace dv {
namespace {

using enum ExitState;

constexpr int kDefaultUndoKey = key::ctrl('U');
constexpr int kNoRepeat = -999;  // as the last key: the next Home or End is a first one
constexpr int kLastButtonEvent = 1039;
constexpr int kBeepMs = 300;
constexpr double kSecondByteSeconds = 10;

struct EditingKey {
  int code;
  Name message;
};
constexpr EditingKey kEditingKeys[] = {
    {key::right, "right"},
    {key::left, "left"},
    {key::ctrl_right, "wordright"},
    {key::ctrl_left, "wordleft"},
    {key::backspace, "backspace"},
    {key::del, "delete"},
    {key::ctrl('T'), "delwordright"},
    {key::ctrl('Y'), "delend"},
    {key::ctrl_backspace, "delwordleft"},
};

// Home and End stop at the text while their switch is on, and otherwise at the edge of the field.
struct EdgeKey {
  int code;
  Name message, stops_at_text;
};
constexpr EdgeKey kHome{key::home, "home", "home2char"}, kEnd{key::end, "end", "end2char"};

bool run_binding(Value object, int code) {
  Value block = set_key_block(code);
  if (!block.is_block()) block = on_key_block(code);
  if (block.is_block()) {
    run_key_block_in_get(block, object);
    return true;
  }
  const std::string text = function_key_text(code);
  if (!text.empty()) call("__keyboard", text, false);
  return !text.empty();
}

std::optional<ExitState> exit_for(int code, bool forced) {
  switch (code) {
    case key::up:
    case key::shift_tab: return up;
    case key::down:
    case key::tab: return down;
    case key::enter:
    case key::ctrl_enter: return enter;
    case key::page_up: return forced ? top : write;
    case key::page_down: return forced ? bottom : write;
    case key::ctrl_home: return top;
    case key::ctrl_end: return forced || vgsGlobSettingL(gset::ctrl_w_writes, true) ? write : bottom;
    default: return std::nullopt;
  }
}

void go_to_edge(Value object, const EdgeKey& edge, bool stop_at_text) {
  const Value usual = get(object, edge.stops_at_text);
  put(object, edge.stops_at_text, stop_at_text);
  send(object, edge.message);
  put(object, edge.stops_at_text, usual);
}

// The second press in a row goes past the text.
void press_edge_key(Value object, const EdgeKey& edge) {
  if (read_state.prevreadkey == edge.code && get(object, edge.stops_at_text).is_true()) {
    go_to_edge(object, edge, false);
    read_state.lastreadkey = kNoRepeat;
  } else {
    send(object, edge.message);
  }
}

// Each `apply_` routine answers whether the key was one of its kind.
bool apply_command(Value object, int code, bool forced) {
  if (const std::optional<ExitState> state = exit_for(code, forced)) {
    set_exit_state(object, *state);
  } else if (code == key::escape) {
    if (!flags.escape && !forced) return true;
    send(object, "undo");
    set_exit_state(object, escape);
  } else if (code == key::insert) {
    if (!flags.inkey_status_guard) call("set", Set::insert, !flags.insert);
    show_scoreboard();
  } else if (code == vgsGlobSettingI(gset::undo_key, kDefaultUndoKey)) {
    send(object, "undo");
  } else if (code == key::home || code == key::end) {
    press_edge_key(object, code == key::home ? kHome : kEnd);
  } else {
    const auto* editing = std::ranges::find(kEditingKeys, code, &EditingKey::code);
    if (editing == std::end(kEditingKeys)) return false;
    send(object, editing->message);
  }
  return true;
}

void place_cursor_after_click(Value object) {
  if (clears_on_typing(object) && read_state.lastreadkey == key::none) {
    go_to_edge(object, kHome, false);
  } else if (vgsGlobSettingL(gset::gui_get_click_to_start, false)) {
    send(object, "home");
  } else if (get(object, "type").text_or("") == "C" && !vgsGlobSettingL(gset::gui_get_click_stays, false)) {
    const size_t typed = right_trimmed(get(object, "buffer").text_or("")).size();
    if (get(object, "pos") > typed + 1) go_to_edge(object, kEnd, true);
  }
}

bool apply_mouse(Value object, int code) {
  const auto is_bound = [code](gset::Id setting, int usual) { return code == vgsGlobSettingI(setting, usual); };
  if ((code == key::wheel_up || code == key::wheel_down) && vgsGlobSettingL(gset::get_wheel_leaves, true)) {
    set_exit_state(object, code == key::wheel_up ? up : down);
  } else if (code == key::left_down || code == key::left_double) {
    const Value hit = send(object, "hittest", call("mrow", true), call("mcol", true), true);
    if (hit.integer_or(0) == 0) set_exit_state(object, mouse);
  } else if (is_bound(gset::copy_mouse_key, key::middle_down) || is_bound(gset::copy_key, key::alt('C'))) {
    if (understands(object, "copy")) send(object, "copy");
  } else if (is_bound(gset::paste_mouse_key, key::middle_down + key::kMouseShift) ||
             is_bound(gset::paste_key, key::alt('V'))) {
    if (understands(object, "paste")) send(object, "paste");
  } else if (code == key::left_up || code == key::right_up || code == key::middle_up || code == key::right_down) {
    set_exit_state(object, stay);
    if (gui_mode()) place_cursor_after_click(object);
  } else {
    return code >= key::first_mouse && code <= kLastButtonEvent;
  }
  return true;
}

// A first beep, after a second, asks for the byte; another says that the time is up.
int await_second_byte(double seconds) {
  const auto read = [](double limit) { return call("inkey", limit, kKeyboardEvents).integer_or(key::none); };
  const auto beep = [](int times) {
    if (times > 0) send(std_io(), "beep", times, kBeepMs);
  };
  const int reminder = vgsGlobSettingI(gset::first_byte_beep, 1);
  if (reminder > 0 && (seconds > 1 || seconds == 0)) {
    if (const int code = read(1); code != key::none) return code;
    beep(reminder);
    seconds = std::max(seconds - 1, 0.0);
  }
  const int code = read(seconds);
  if (code == key::none) beep(vgsGlobSettingI(gset::missing_byte_beep, 2));
  return code;
}

std::string with_second_byte(int first) {
  std::string glyph(1, static_cast<char>(first));
  const double seconds = vgsGlobSettingN(gset::second_byte_seconds, kSecondByteSeconds);
  if (!flags.multibyte || seconds < 0 || !dvi_g_glyphbyte(first, GlyphByte::lead)) return glyph;
  const int second = await_second_byte(seconds);
  if (dvi_g_glyphbyte(second, GlyphByte::trail)) return glyph + static_cast<char>(second);
  if (second != key::none) _key_buf.prepend(second);
  return glyph;
}

void type_character(Value object, int code) {
  const std::string type(get(object, "type").text_or(""));
  if ((type == "N" || type == "F" || type == "I") && (code == '.' || code == ',')) {
    if (clears_on_typing(object)) send(object, "delend");
    send(object, "todecpos");
    return;
  }
  const std::string typed =
      type == "C" || type == "M" ? with_second_byte(code) : std::string(1, static_cast<char>(code));
  send(object, flags.insert ? Name("insert") : Name("overstrike"), typed);
  if (object.is_a("_tbrowse") || !is_get(object) || !get(object, "typeout").is_true()) return;

  const Value nil;
  if (flags.bell) call("qqout6", nil, nil, nil, nil, nil, nil, "\a");
  if (!flags.confirm) set_exit_state(object, enter);
}

}  // namespace

void apply_key(Value object, int code, KeyRules rules) {
  if (reader_runs_key_blocks() && run_binding(object, code)) return;
  const QuietMouse quiet;
  if (apply_command(object, code, rules == KeyRules::forced) || apply_mouse(object, code)) return;
  if ((code >= key::space && key::is_character(code)) || code == kDefaultUndoKey) {
    type_character(object, code);
  } else if (code != key::none && !reader_runs_key_blocks()) {
    send(object, "updatebuffer");
  }
}

}  // namespace dv
