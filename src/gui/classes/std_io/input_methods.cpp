// The class `_gStdIO`: keys and the mouse through the screens' collection, and the dialogs.
#include <algorithm>
#include <string>
#include <vector>

#include "core/frame/statement_hook.h"
#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/keyboard/key_buffer.h"
#include "core/keyboard/key_status.h"
#include "core/keyboard/keys.h"
#include "core/settings.h"
#include "core/startup/signals.h"
#include "core/status.h"
#include "forms/read/key_traps.h"
#include "gui/classes/std_io/gui_std_io.h"
#include "gui/classes/support/choice.h"
#include "gui/classes/support/widget_value.h"
#include "gui/layer/flat/application.h"
#include "gui/layer/flat/dialogs.h"
#include "gui/layer/flat/screen.h"
#include "io/base/members.h"
#include "io/console/channels.h"
#include "io/console/mouse.h"
#include "io/console/run.h"

namespace dv::gui_io {
namespace {

using namespace stdio;

constexpr int kMillisecondsPerSecond = 1000;
constexpr int kMostAlertButtons = 3;
constexpr int kOwnText = -1;  // a button code of the message dialog: the text given for it

// A mouse key also records where it happened, for the hit tests that it leads to.
int32_t remembered(int32_t code) {
  if (code == key::none) return code;
  last_keys.push(code);
  if (key::is_mouse(code)) {
    mouse::last_click = {DVGUImouseY(kCurrentWindow), DVGUImouseX(kCurrentWindow)};
    send(application(), "mcol", mouse::last_click.column, true);
    send(application(), "mrow", mouse::last_click.row, true);
  }
  return code;
}

// A mouse key taken from the buffer leaves where it was clicked, in pixels of the screen, as the last click and as
// the application object's `mcol` and `mrow`.
int32_t with_click_noted(int32_t code) {
  if (!key::is_mouse(code)) return code;
  mouse::last_click = {DVGUImouseY(kCurrentWindow), DVGUImouseX(kCurrentWindow)};
  if (const Value app = application(); app.is_object()) {
    send(app, "mcol", mouse::last_click.column, true);
    send(app, "mrow", mouse::last_click.row, true);
  }
  return code;
}

// No key can come once the toolkit is leaving or while xBase code runs inside a widget's callback.
bool keys_can_come() { return !DVGUIapplicExiting() && DVGUICurrentWindowId() >= 0 && _BlockProcessEvents == 0; }

// Delivers events until a key is in the buffer, the wait flag drops or no key can come. None comes during an end that
// a signal asked for, which no EXIT procedure may hold up.
void wait_for_key(const int& waiting) {
  while (_key_buf.empty() && waiting != 0 && keys_can_come() && !end_takes_keys()) {
    DVGUIapplicProcessEvents(-1);
    serve_pending_signal();
  }
}

// Collects keys on the current screen while the wait lasts: none for a NIL wait, for ever for 0.
class KeyCollection : Pinned {
 public:
  explicit KeyCollection(int mask) { DVGUIStartCollectKeys(mask, kCurrentWindow); }
  ~KeyCollection() { DVGUIStopCollectKeys(kCurrentWindow); }
};

int32_t read_key(Value seconds, int mask) {
  if (!_key_buf.empty()) return _key_buf.take();
  const KeyCollection collection(mask);
  if (!seconds.is_numeric()) {
    DVGUIapplicProcessEvents(1);
  } else if (seconds.number() <= 0) {
    const int forever = 1;
    wait_for_key(forever);
  } else {
    int waiting = 1;
    DVGUIinkeyStartTimer(kCurrentWindow, static_cast<int>(seconds.number() * kMillisecondsPerSecond), &waiting);
    wait_for_key(waiting);
    DVGUIinkeyStopTimer(kCurrentWindow, &waiting);
  }
  if (!_key_buf.empty() || !seconds.is_numeric()) return _key_buf.take();
  if (end_takes_keys()) return key_for_asked_end(seconds.number() > 0 ? key::none : key::escape);
  if (seconds.number() > 0) return _key_buf.take();
  return keys_can_come() ? _key_buf.take() : key::escape;
}

// inkey([nSeconds], [nMask], [lShowName])
Value inkey(Method& m) {
  if (m.args.has(1) && !m.args.is_numeric(1)) {
    vgs_rte(Err::argument_type, "INKEY() param is not numeric");
    return 0;
  }
  DvGuiSyncLockKeys();
  const int32_t key = remembered(with_click_noted(read_key(m.args[1], m.args.integer_or(2, settings.gui_event_mask))));
  if (m.args.logical_or(3, false)) send(m.self, "qqout", call("inkey2str", key));
  return key;
}

// nextkey([n], [nMask]): the n-th waiting key, which stays.
Value nextkey(Method& m) {
  {
    const KeyCollection collection(m.args.integer_or(2, settings.gui_event_mask));
    DVGUIapplicProcessEvents(1);
  }
  return _key_buf.peek(std::max(1, m.args.integer_or(1, 1)) - 1);
}

Value lastkey(Method& m) {
  const int32_t code = last_keys.at(std::max(0, m.args.integer_or(1, 0)));
  if (m.args.logical_or(1, false)) last_keys.clear();
  return code;
}

std::string as_text(int32_t code) { return key::is_character(code) ? std::string(1, static_cast<char>(code)) : ""; }

// wait([cPrompt], [nSeconds]): the key's character, or "".
Value wait(Method& m) {
  if (flags.console) send(m.self, "qout", m.args.text_or(1, vgsGlobSettingC(gset::wait_prompt, "... ")));
  for (Loop pass;; pass.release_temporaries()) {
    const int32_t key = send(m.self, "inkey", std::max(m.args.number_or(2, 0), 0.0), kCollectKeyboard).integer_or(0);
    if (key == key::none) return vgs_empty_str;
    if (vgsSetKeyEval(key, true) != KeyTrap::none && key != key::escape) continue;
    return pass.keep(as_text(key));
  }
}

// accept([cPrompt]): the text typed up to Enter, shown as it is typed; Esc ends it too.
Value accept(Method& m) {
  constexpr size_t kLongestAccept = 255;
  if (m.args.has(1)) send(m.self, "qout", m.args[1]);
  std::string text;
  for (Loop pass; text.size() < kLongestAccept; pass.release_temporaries()) {
    const int32_t key = send(m.self, "inkey", 0, kCollectKeyboard).integer_or(key::none);
    if (key == key::enter || key == key::escape) break;
    if (key == key::backspace && !text.empty()) {
      text.pop_back();
      const double column = m.self[kColumn].number_or(1) - 1;
      send(m.self, "setpos", m.self[kRow], column);
      send(m.self, "devout", " ");
      send(m.self, "setpos", m.self[kRow], column);
    } else if (key::is_character(key) && key != key::backspace) {
      text += static_cast<char>(key);
      send(m.self, "qqout", std::string(1, static_cast<char>(key)));
    }
  }
  return m.self[kAcceptText] = text;
}

// The lines of an alert are divided by ";".
std::string alert_text(Value message) {
  std::string text = message.is_text() ? message.string() : display_text(message);
  std::replace(text.begin(), text.end(), ';', '\n');
  return text;
}

// The message dialog with the buttons of the texts given: the number chosen, or 0. The toolkit's message box has
// room for three; more go to the message list box, which has no time-out.
int ask(int icon, const std::string& text, Value buttons, int timeout_ms) {
  const int count = std::max(buttons.size(), 0);
  if (count > kMostAlertButtons)
    return choose_in_list_box({.icon = icon, .text = text, .buttons = texts_of(buttons), .font = text_font()});
  std::vector<std::string> names(kMostAlertButtons);
  int codes[kMostAlertButtons] = {};
  for (int i = 0; i < count; ++i) {
    names[i] = buttons[i + 1].text_or("");
    codes[i] = kOwnText;
  }
  if (count == 0) {
    names[0] = "Ok";
    codes[0] = kOwnText;
  }
  return DVGUImessageBox(icon, 0, text.c_str(), "", codes[0], codes[1], codes[2], names[0].c_str(), names[1].c_str(),
                         names[2].c_str(), text_font(), 1, 1, timeout_ms, nullptr);
}

// alert(cText, [aButtons], [cColours], ..., [nTimeout] as the eighth's box)
Value alert(Method& m) {
  const Value box = m.args[8];
  const int timeout_s = box.is_object() ? get(box, "timeout").integer_or(0) : 0;
  constexpr int kWarning = 2;
  return ask(kWarning, alert_text(m.args[1]), m.args[2], timeout_s * kMillisecondsPerSecond);
}

// erralert(message, [aButtons], [cColours]): the error dialog, with a button for each choice; a message of lines
// (a call stack) shows its first line as the text and the others as a list below it.
Value erralert(Method& m) {
  constexpr int kCritical = 3;
  const Value message = m.args[1];
  const bool listed = message.is_array();
  const std::string first = listed && message.size() > 0 ? display_text(message[1]) : std::string();
  ListBoxChoice choice{.icon = kCritical,
                       .text = listed ? first : alert_text(message),
                       .caption = "Error",
                       .buttons = m.args[2].size() > 0 ? texts_of(m.args[2]) : std::vector<std::string>{"Ok"},
                       .font = text_font()};
  for (int i = 2; listed && i <= message.size(); ++i) choice.lines.push_back(display_text(message[i]));
  return choose_in_list_box(choice);
}

// inkey2widget(pWidget, lOn): whether the widget now gets its keys itself.
Value inkey2widget(Method& m) {
  return DvGuiQWidget_SetNeedKeys(widget_handle_of(m.args[1]), m.args.logical_or(2, true));
}

Value run(Method& m) { return call("_grun", m.args[1], m.args[2], m.args[3]); }

constexpr int kAchoiceArguments = 14;

Value achoice(Method& m) { return call_with("_gachoice", m.args.from(1).first(kAchoiceArguments)); }

}  // namespace

void add_input_methods(Class& c) {
  c.method("inkey", inkey, 4)
      .method("nextkey", nextkey, 2)
      .method("lastkey", lastkey, 3)
      .method("wait", wait, 3)
      .method("accept", accept, 1)
      .method("acceptstr", [](Method& m) -> Value { return m.self[kAcceptText]; })
      .method("beep", answering_nil([](Method&) { DVGUIapplicBeep(); }), 2)
      .method("alert", alert, 8)
      .method("erralert", erralert, 4)
      .method("inkey2widget", inkey2widget, 2)
      .method("run", run, 3)
      .method("achoice", achoice, 15);
}

}  // namespace dv::gui_io

namespace dv {

// _GINKEY([nSeconds], [nMask]): INKEY of the GUI, with its keys collected on the current screen.
DV_BUILTIN(_ginkey) { return std_io().is_object() ? send(std_io(), "inkey", args[0], args[1]) : Value(0); }

// _CINKEY([nMask]): a key that is waiting, or 0, after the events that are pending.
DV_BUILTIN(_cinkey) { return std_io().is_object() ? send(std_io(), "inkey", Value(), args[0]) : Value(0); }

// _GRUN(cCommand, [cMessage], [lWait]): whether the command succeeded; DOSERROR() is its exit code.
DV_BUILTIN(_grun) {
  const auto exit_code = vgsRunSpawn(std::string(args.text_or(0, "")), args.logical_or(2, true));
  const int code = vgsRuntimeStatus.os_error = exit_code.value_or(exit_code.error());
  if (code != 0 && vgsGlobSettingL(gset::run_raises_error, false)) {
    vgs_rte(Err::command_not_found, format("RUN: Oper.System returned error %d  ", code));
  }
  return code == 0;
}

}  // namespace dv
