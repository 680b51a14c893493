// INKEY, LASTKEY, NEXTKEY, ACCEPT and WAIT on the terminal.
#include <algorithm>

#include "core/debugger/state.h"
#include "core/frame/statement_hook.h"
#include "core/keyboard/key_buffer.h"
#include "core/keyboard/key_status.h"
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/console.h"
#include "core/status.h"
#include "terminal/application/interrupt.h"
#include "terminal/keys/accepted_text.h"
#include "terminal/keys/key_reader.h"
#include "terminal/screen/output.h"
#include "terminal/screen/window_cursors.h"

namespace dv {
namespace {

constexpr double kNoWait = -1;
constexpr double kShortestWaitWithTimer = 0.1;
constexpr std::size_t kLongestAccept = 1999;

double inkey_wait(Args args) {
  const double seconds = args.number_or(0, kNoWait);
  if (seconds == kNoWait) return 0;
  const bool too_short = ptrDV2TimerCallback != nullptr && seconds < kShortestWaitWithTimer;
  return seconds > 0 && !too_short ? seconds : kWithoutLimit;
}

void serve_special_key(int key) {
  if (key == key::none || !terminal_mode() || screen.stdscr == nullptr) return;
  if (key == terminal_watch.break_key) {
    signal_tAbort(1);
  } else if (key == terminal_watch.debugger_key && _vgs_debugger != nullptr && debugger_available) {
    _sstep |= kStopAtNextStatement;
    __sig_quit = true;
    _vgs_debugger();
  }
}

void echo(std::string_view text) {
  if (flags.console) write_console_text(text);
  vgs_tsavcoor();
}

void show_wait_prompt(Value prompt) { call("qout", prompt.is_text() ? prompt : "Press any key to continue ... "); }

}  // namespace

// _T_INKEY([nSeconds]): the next key, or 0. Without an argument and with -1 it does not wait; with 0, without limit.
DV_BUILTIN(_t_inkey) {
  if (args.count() > 0 && !args.is_numeric(0)) {
    vgs_rte(Err::argument_type, "INKEY() param is not numeric");
    return 0;
  }
  t_InitKeys();
  const int key = wait_for_key(inkey_wait(args));
  serve_special_key(key);
  if (key == key::insert) vgsSetInkeyStatus(kStatusInsert, kToggleStatus);
  return key;
}

// _T_LASTKEY([nAge | lForgetAll], [x], [nNewKey | lForget]): a key of the history, before any change.
DV_BUILTIN(_t_lastkey) {
  const int age = std::clamp(args.integer_or(0, 0), 0, std::max(settings.lastkey_history - 1, 0));
  const int key = last_keys.at(age);
  if (args.logical_or(0, false)) {
    last_keys.clear();
  } else if (args.is_numeric(0) && (args.is_numeric(2) || args.logical_or(2, false))) {
    last_keys.set(age, args.integer_or(2, key::none));
  }
  return key;
}

// _T_NEXTKEY([n]): the n-th waiting key, which stays; or 0.
DV_BUILTIN(_t_nextkey) {
  fill_key_buffer();
  return _key_buf.peek(std::max(args.integer_or(0, 1), 1) - 1);
}

// _T_ACCEPT([cPrompt]): the text typed up to Enter.
DV_BUILTIN(_t_accept) {
  if (args.has(0)) call("qout", args[0]);
  std::string text;
  while (text.size() < kLongestAccept) {
    const int key = DvTui_getkey();
    if (key == key::enter || (key == key::escape && no_key_comes())) break;
    if (key == key::backspace && !text.empty()) {
      text.pop_back();
      echo("\b \b");
    } else if (key != key::backspace && key != key::none && !key::is_function(key)) {
      text += static_cast<char>(key);
      echo({&text.back(), 1});
    }
  }
  return accepted_text = text;
}

// _T_ACCEPTS(): the text of the last ACCEPT.
DV_BUILTIN(_t_accepts) { return accepted_text; }

// __WAIT4([cPrompt]): the character of the next key; CHR(0) for a function key.
DV_BUILTIN(__wait4) {
  show_wait_prompt(args[0]);
  int key = key::none;
  while (key == key::none) key = DvTui_getkey();
  return std::string(1, static_cast<char>(key::is_function(key) ? 0 : key));
}

// _T_WAIT([cPrompt], [nSeconds]): the character of the next key; CHR(0) when it has none.
DV_BUILTIN(_t_wait) {
  show_wait_prompt(args[0]);
  int key = key::none;
  do {
    key = call("inkeytrap", args.number_or(1, 0), Value(), flags.wait_echo, Value(), true).integer_or(key::none);
  } while (flags.wait_loop && key::is_function(key));
  return std::string(1, static_cast<char>(key::is_character(key) ? key : 0));
}

}  // namespace dv
