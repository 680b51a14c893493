#include "terminal/keys/key_reader.h"

#include <algorithm>
#include <cmath>

#include "core/frame/statement_hook.h"
#include "core/keyboard/key_buffer.h"
#include "core/keyboard/key_status.h"
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/console.h"
#include "core/startup/quit.h"
#include "core/startup/signals.h"
#include "core/status.h"
#include "io/base/io_startup.h"
#include "io/console/key_bindings.h"
#include "io/console/status_message.h"
#include "platform/clock.h"
#include "terminal/device/display.h"
#include "terminal/device/keyboard.h"
#include "terminal/keys/input_map.h"
#include "terminal/screen/colours.h"
#include "terminal/screen/screen.h"
#include "terminal/screen/window_cursors.h"

namespace dv {
namespace {

constexpr int kTimerSliceMs = 30;
constexpr int kIdleSliceMs = 250;  // how late the clock may tick
constexpr int kStatementPollMs = 20;

std::string function_key_rest;

constexpr uint32_t kModifiers = kStatusShift | kStatusCtrl | kStatusAlt;

// A key that the map drops is passed over. The status tells the modifiers of the key that came.
int pressed_key(int timeout_ms) {
  for (;; timeout_ms = 0) {
    const int raw = dvgGetCharFromDriver(timeout_ms);
    input_ended = raw == keyboard::kEndOfInput;
    if (raw <= keyboard::kNoKey) return key::none;
    if (const int inkey = dv_inputmap(raw); inkey != key::none) {
      vgsSetInkeyStatus(kModifiers, kClearStatus);
      if (const uint32_t held = keyboard::modifiers_of_last_key(); held != 0) vgsSetInkeyStatus(held, kSetStatus);
      return inkey;
    }
  }
}

// With SET 65 off, the keys that have come go into the type-ahead buffer, less each one that equals the key stored
// just before it: a key held down, or typed twice in haste, counts once.
void read_without_repeats(int timeout_ms) {
  for (int stored = key::none; _key_buf.room() > 0; timeout_ms = 0) {
    const int key = pressed_key(timeout_ms);
    if (key == key::none) return;
    if (key == stored) continue;
    _key_buf.append(key);
    stored = key;
  }
}

int next_pressed_key(int timeout_ms) {
  if (flags.key_repeat) return pressed_key(timeout_ms);
  read_without_repeats(timeout_ms);
  return _key_buf.empty() ? key::none : _key_buf.take();
}

int update_key_buffer(int timeout_ms) {
  const int key = _key_buf.empty() ? next_pressed_key(timeout_ms) : _key_buf.take();
  if (key != key::none) last_keys.push(key);
  return key;
}

void show_status_clock() {
  if (status_clock_interval <= 0) return;
  const TemporaryScope temporaries;
  const ScreenUpdate update;
  if (const Value bar = enabled_status_bar(); bar.is_object()) send(bar, "displaytime");
}

// No key will ever come. An EXIT procedure that waits for one gets Esc instead, so that the shut-down goes on.
int give_up_waiting() {
  serve_pending_signal();  // a terminal that has gone ends as its hang-up does
  if (end_takes_keys()) return key_for_asked_end();
  if (quitting() && end_state.may_answer_another_wait()) return key::escape;
  if (quitting()) call("dbcloseall");  // a second shut-down leaves that out
  display::suspend();
  write_error("\nEnd of keyboard input while waiting for a key, exiting\n");
  vgsRuntimeStatus.exit_code = kExitFailure;
  vgs_quit();
}

int slice_ms(double seconds_left) {
  const double longest = ptrDV2TimerCallback != nullptr ? kTimerSliceMs : kIdleSliceMs;
  return static_cast<int>(std::clamp(std::ceil(seconds_left * 1000), 0.0, longest));
}

enum class AtEnd { quit, escape };

// During an end that a signal asked for, a wait answers at once, as if the keys had run out, so that no EXIT procedure
// can hold that end up; a wait that it answers at once counts as one of those that `key_for_asked_end` allows.
int wait_for(int (*next_key)(int timeout_ms), double seconds, AtEnd at_end = AtEnd::quit) {
  const double deadline = platform::steady_seconds() + seconds;
  for (int clock_second = -1;;) {
    serve_pending_signal();
    if (ptrDV2TimerCallback != nullptr) ptrDV2TimerCallback(0);
    if (const int second = platform::local_time().second; second != std::exchange(clock_second, second)) {
      show_status_clock();
    }
    update_terminal();
    const bool ending = end_takes_keys();
    const int slice = ending ? 0 : slice_ms(deadline - platform::steady_seconds());
    if (const int key = next_key(slice); key != key::none) return key;
    const bool no_key_comes = input_ended || ending;
    if (no_key_comes && seconds == kWithoutLimit) {
      return at_end == AtEnd::escape && !ending ? key::escape : give_up_waiting();
    }
    if (ending && seconds > 0) return key_for_asked_end(key::none);
    if (slice == 0) return key::none;
    if (input_ended) platform::sleep_ms(slice);
  }
}

// False when the key has no block.
bool run_set_key_block(int key) {
  const TemporaryScope temporaries;
  if (call("_setkeyeva", key, false, false).integer_or(0) == 0) return false;
  const ScopeExit put_back([attributes = screen.cur_attribs, cursor = screen.cursor] {
    screen.cur_attribs = attributes;
    DvTui_setpos(cursor);
    vgs_tsavcoor();
  });
  select_colour(kStandardItem);
  call("_setkeyeva", key, false, true);
  return true;
}

int next_function_key_character() {
  const int key = static_cast<unsigned char>(function_key_rest.front());
  function_key_rest.erase(0, 1);
  last_keys.set(0, key);
  return key;
}

int next_getkey(AtEnd at_end) {
  last_keys.push(key::none);
  if (!function_key_rest.empty()) return next_function_key_character();
  const int key = wait_for(update_key_buffer, kWithoutLimit, at_end);
  if (run_set_key_block(key)) return key::none;
  function_key_rest = function_key_text(key);
  if (function_key_rest.empty()) return key;
  const int first = next_function_key_character();
  if (flags.multibyte) {
    _key_buf.clear();
    for (unsigned char byte : std::exchange(function_key_rest, {})) _key_buf.append(byte);
  }
  return first;
}

}  // namespace

void fill_key_buffer() {
  update_terminal();
  if (_key_buf.empty() && _key_buf.room() > 0) _key_buf.append(pressed_key(0));
}

int wait_for_key(double seconds) { return wait_for(update_key_buffer, seconds); }

int read_key_directly() { return wait_for(pressed_key, kWithoutLimit); }

int DvTui_getkey() { return next_getkey(AtEnd::quit); }

int DvTui_getkey_or_escape() { return next_getkey(AtEnd::escape); }

int DvTui_pollkey() {
  static std::int64_t next_poll_ms = 0;
  const std::int64_t now = platform::steady_ms();
  if (now < next_poll_ms) return key::none;
  next_poll_ms = now + kStatementPollMs;
  if (!io_startup_done()) return key::none;
  const int key = pressed_key(0);
  if (key != terminal_watch.break_key && key != terminal_watch.debugger_key) _key_buf.append(key);
  return key;
}

void t_InitKeys() {
  vgsSetInkeyStatus(kStatusShift | kStatusCtrl | kStatusAlt | kStatusCapsLock | kStatusNumLock | kStatusScrollLock,
                    kClearStatus);
}

}  // namespace dv
