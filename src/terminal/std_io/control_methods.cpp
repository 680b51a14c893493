// The class `_tStdIO`: the bell, RUN, and the settings that DV_SET() passes on.
#include "builtins/settings/hooks.h"
#include "core/frame/statement_hook.h"
#include "core/settings.h"
#include "io/console/maps/terminal_maps.h"
#include "platform/clock.h"
#include "terminal/device/display.h"
#include "terminal/std_io/terminal_std_io.h"

namespace dv {
namespace {

constexpr int kBeepPauseMs = 200;
constexpr int kLongestEscapeDelay = 100;
constexpr int kDefaultMapFile = -1;

// A file of special keys is accepted, and has no effect: the terminal's description names its keys.
[[maybe_unused]] const bool hooks_installed = [] {
  setting_hooks.get_speckeys = [] { return std::string(); };
  setting_hooks.set_speckeys = [](const std::string&) {};
  return true;
}();

int positive_or(Value number, int fallback) { return number.integer_or(0) > 0 ? number.integer() : fallback; }

// beep([nTimes], [nPauseMs])
Value beep(Method& m) {
  for (int left = positive_or(m.args[1], 1); left > 0; --left) {
    if (flags.console && screen.stdscr != nullptr) {
      display::ring_bell();
    } else {
      m.super("beep");
    }
    if (left > 1) platform::sleep_ms(positive_or(m.args[2], kBeepPauseMs));
  }
  return {};
}

// setinput([lOn])
Value setinput(Method& m) {
  flags.input = m.args.logical_or(1, flags.input);
  return {};
}

// The new value of a setting, or the old one when there is none or it has the wrong type.
int new_number(Args values, int old) {
  if (values[0].is_logical()) return values[0].logical();
  if (values.count() > 0 && !values.is_numeric(0)) {
    vgs_rte(Err::developer_warning, "expected numeric for 2.nd argument, ignored");
  }
  return values.integer_or(0, old);
}

int change_key(int& key, Args values) { return std::exchange(key, new_number(values, key)); }

int change_escape_delay(Args values) {
  const int before = switches[Switch::escdelay];
  const int delay = new_number(values, before);
  if (delay > 0 && delay <= kLongestEscapeDelay) switches[Switch::escdelay] = delay;
  return before;
}

bool change_typeahead_switch(Args values) {
  const bool before = switches[Switch::typeahead] != 0;
  if (values[0].is_logical()) {
    switches[Switch::typeahead] = values[0].logical();
  } else if (values.count() > 0) {
    vgs_rte(Err::developer_warning, "expected logical for 2.nd argument, ignored");
  }
  return before;
}

Value change_map(Name function, bool (*load_default)(), Args values) {
  if (values.number_or(0, 0) == kDefaultMapFile) return load_default();
  return call_with(function, values.first(values.has(1) ? 2 : values.has(0) ? 1 : 0));
}

// setio(nSetting, [value], ...): mostly the setting before.
Value setio(Method& m) {
  const Args values = m.args.from(2);
  switch (m.args.integer_or(1, 0)) {
    case stdio::kTerminalInit: return "text i/o";
    case stdio::kEscapeDelay: return change_escape_delay(values);
    case stdio::kOutputMap: return change_map("scroutmap", load_default_output_map, values);
    case stdio::kInputMap: return change_map("scrinmap", load_default_input_map, values);
    case stdio::kTerminalType:
      return call("termtype", by_ref(m.param(2)), by_ref(m.param(3)), by_ref(m.param(4)), by_ref(m.param(5)));
    case stdio::kDebuggerKey: return change_key(terminal_watch.debugger_key, values);
    case stdio::kBreakKey: return change_key(terminal_watch.break_key, values);
    case stdio::kTypeaheadSwitch: return change_typeahead_switch(values);
    default: return {};
  }
}

}  // namespace

void add_control_methods(Class& c) {
  c.method("beep", beep, 2)
      .method("run", draws_with("_t_run", 3), 3)
      .method("setinput", setinput, 3)
      .method("setio", setio, 5);
}

}  // namespace dv
