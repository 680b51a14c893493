// The class `_tStdIO`: keys and dialogs.
#include <algorithm>

#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/keyboard/keys.h"
#include "core/settings.h"
#include "forms/read/key_traps.h"
#include "io/base/io_startup.h"
#include "terminal/device/display.h"
#include "terminal/dialogs/alert.h"
#include "terminal/std_io/terminal_std_io.h"

namespace dv {
namespace {

constexpr int kMostErrorAlerts = 3;

int open_error_alerts = 0;

// inkey([nSeconds], [nMask], [lShowName])
Value inkey(Method& m) {
  const Value key = call_with("_t_inkey", m.args.from(1).first(m.args.has(1) ? 1 : 0));
  if (m.args.logical_or(3, false)) send(m.self, "qqout", call("inkey2str", key));
  return key;
}

std::string waiting_characters() {
  std::string text;
  while (const int key = call("inkey").integer_or(key::none)) text += static_cast<char>(key);
  return text;
}

// wait([cPrompt], [nSeconds]): the key's character, or a function key's whole text, or "".
Value wait(Method& m) {
  const WindowCursor cursor;
  const double seconds = std::max(m.args.number_or(2, 0), 0.0);
  if (flags.console) send(m.self, "qout", m.args.text_or(1, vgsGlobSettingC(gset::wait_prompt, "... ")));
  for (Loop pass;; pass.release_temporaries()) {
    const int key = send(m.self, "inkey", seconds, kKeyboardEvents, flags.wait_echo).integer_or(key::none);
    if (key == key::none) return vgs_empty_str;
    const KeyTrap trap = vgsSetKeyEval(key, true);
    if (trap == KeyTrap::function_key_text) return pass.keep(waiting_characters());
    // Esc ends the wait even when it has a block, unless the block read other keys.
    const bool consumed = trap != KeyTrap::none && (key != key::escape || call("lastkey").integer_or(0) != key::escape);
    if (consumed || (flags.wait_loop && key::is_function(key))) continue;
    return pass.keep(key::is_character(key) ? std::string(1, static_cast<char>(key)) : "");
  }
}

Value alert(Method& m) {
  const WindowCursor cursor;
  return call_with("_t_alert", m.args.from(1).first(8));
}

Value plain_alert(Value lines, Value buttons, Value colours) {
  display::suspend();
  const ScopeExit back([] { DvTui_refresh(); });
  return call("_balert", lines, buttons, colours, true);
}

// erralert(message, [aButtons], [cColours]): the button chosen. An error in the alert gets one that needs no screen.
Value erralert(Method& m) {
  const WindowCursor cursor;
  const Value lines = alert_lines(m.args[1]);
  if (open_error_alerts >= kMostErrorAlerts) return 0;
  const ScopedValue nested(open_error_alerts, open_error_alerts + 1);
  if (open_error_alerts > 1) return plain_alert(lines, m.args[2], m.args[3]);
  const ScopedValue bright(flags.intensity, true);
  const Value buttons = m.args[2].size() > 0 ? m.args[2] : array_of("Ok");
  const Value choice =
      send(m.self, "alert", lines, buttons, m.args[3], vgsGlobSettingC(gset::error_box_frame, kAsciiBox));
  return choice.integer_or(0) == kAlertHasNoWindow ? plain_alert(lines, buttons, m.args[3]) : choice;
}

}  // namespace

void add_input_methods(Class& c) {
  c.method("inkey", inkey, 4)
      .method("lastkey", forwards_to("_t_lastkey", 3), 3)
      .method("nextkey", forwards_to("_t_nextkey", 1), 2)
      .method("wait", wait, 3)
      .method("accept", draws_with("_t_accept", 1), 1)
      .method("acceptstr", forwards_to("_t_accepts", 0))
      .method("achoice", draws_with("_tachoice", 15), 15)
      .method("alert", alert, 8)
      .method("erralert", erralert, 4);
}

}  // namespace dv
