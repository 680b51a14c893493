// The class `_tStdIO`: starting and ending the screen.
#include "terminal/std_io/terminal_std_io.h"

#include "core/frame/statement_hook.h"
#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/startup/console.h"
#include "core/startup/quit.h"
#include "core/startup/signals.h"
#include "core/status.h"
#include "core/text/text.h"
#include "io/console/channels.h"
#include "io/console/maps/terminal_maps.h"
#include "platform/system.h"
#include "terminal/application/interrupt.h"
#include "terminal/device/display.h"
#include "terminal/keys/key_reader.h"
#include "terminal/screen/colours.h"
#include "terminal/screen/output.h"

namespace dv {
namespace {

constexpr TraceBits kTraceLifetime = mask1(0x800);
constexpr TraceBits kTraceDestructors = mask1(0x10000);
constexpr int kLeastColumns = 56;
constexpr int kLeastRows = 15;
constexpr int kOwnCodePage = 437;
constexpr int kTypeaheadKeys = 4000;
constexpr int kMostDigits = 9;

void trace_procedure_stack() { DV_TRACE(kTraceOutput, "%s\n", call("procstack").string().c_str()); }

void require_terminal_mode() {
  if (terminal_mode()) return;
  const char* running = gui_mode() ? "GUI" : vgsRuntimeStatus._GlobAppInit == kBasicMode ? "Basic" : "-unknown-";
  exit_with_message(format("\n\r--- Error in _tStdIO{}: Application is instantiated as %s, cannot use %s i/o mode\n\r",
                           running, "Terminal"),
                    kLongPause, kExitFailedShutDown);
}

void require_size(const display::Capabilities& terminal) {
  static bool small_allowed = false;
  if (terminal.cols >= kLeastColumns && terminal.rows >= kLeastRows) return;
  small_allowed = small_allowed || vgs_atoin(platform::get_env("DVTERM_SMALL").value_or(""), kMostDigits) > 0;
  if (small_allowed && terminal.rows > 0) return;
  display::close();
  write_output(
      format("\n\n*** The minimal screen size\n*** (col x row) should be 56x15\n*** current size = %dx%d\n"
             "*** you may 'set DVTERM_SMALL=1'\n*** to support it (with some restrictions)\n",
             terminal.cols, terminal.rows));
  pause_for_reader(kShortPause);
  exit_process(kExitFailedShutDown);
}

// A TERM such as "CP850" names the code page.
int code_page() {
  const std::string term = platform::get_env("TERM").value_or("");
  const bool names_one = term.starts_with("CP") && term.find_first_not_of("0123456789", 2) == term.npos;
  const int named = names_one ? vgs_atoin(term.substr(2), kMostDigits) : 0;
  return named > 0 ? named : kOwnCodePage;
}

// Open windows outlive a restart.
void start_screen(const display::Capabilities& terminal) {
  const bool on_base = screen.stdscr == nullptr || screen.stdscr == &screen.base;
  screen.base = screen.curscr = CellWindow(CellRect::at({}, terminal.rows, terminal.cols));
  screen.in_colour = terminal.colour;
  if (on_base) direct_output_to(screen.base);
  DvTui_BoxInit();
  terminal_watch.poll_key = DvTui_pollkey;
  terminal_watch.on_break_key = [] { signal_tAbort(1); };
  has_screen = [] { return screen.stdscr != nullptr; };
  show_window(*screen.stdscr);
}

// initscreen([lReset]): a screen that is running is always ended first.
Value initscreen(Method& m) {
  DV_TRACE(kTraceLifetime, "%s stdio:InitScreen() %s\n", vgs_timestr(), vgsCallstack());
  OpenConsole();
  const display::Capabilities terminal = display::open();
  require_size(terminal);
  start_screen(terminal);
  load_default_input_map();
  load_default_output_map();
  m.self[stdio::kScreenWidth] = m.self[stdio::kMaxColumn] = terminal.cols;
  m.self[stdio::kScreenHeight] = m.self[stdio::kMaxRow] = terminal.rows;
  m.self[stdio::kHasColor] = terminal.colour;
  const std::string key_map = format("DVkeymap.cp%d", code_page());
  if (map_file_exists(key_map)) send(m.self, "setio", stdio::kInputMap, key_map);
  return {};
}

void init(Method& m) {
  DV_TRACE(kTraceLifetime, "%s stdio:init() %s\n", vgs_timestr(), vgsCallstack());
  OpenConsole();
  trace_procedure_stack();
  require_terminal_mode();
  if (ptr_signal_abort == nullptr && (input_map_origin.in_force || output_map_origin.in_force)) {
    ptr_signal_abort = signal_tAbort;
  }
  m.self[stdio::kTypeahead] = kTypeaheadKeys;
  m.self[stdio::kNewLine] = "\n\r";
  m.self[stdio::kColorCount] = 2;
  m.self[stdio::kDescription] = "Text i/o";
  m.self[stdio::kColumnPixels] = m.self[stdio::kRowPixels] = 1;
  m.self[stdio::kCurrentColors] = stdio::initial_colors();
  Var defaults = m.self[stdio::kDefaultColors];
  defaults = stdio::initial_colors();
  if (const std::string colours = vgsGlobSettingC(gset::default_colors, ""); !vgs_isblank(colours)) {
    defaults = call("color2rgb", colours, defaults);
  }
  send(m.self, "initscreen", false);
}

// axit(): from here on, output goes to standard output.
Value axit(Method&) {
  DV_TRACE(kTraceLifetime | kTraceDestructors, "%s stdio:axit() %s\n", vgs_timestr(), vgsCallstack());
  trace_procedure_stack();
  if (screen.stdscr == nullptr) return {};
  select_colour(kStandardItem);
  screen.deferred = false;
  DvTui_refresh();
  update_terminal();
  display::leave_picture_behind();
  display::close();
  screen.stdscr = nullptr;
  terminal_watch.poll_key = nullptr;
  write_output("\r");
  return {};
}

// windowend(): hands the terminal back for plain output.
Value windowend(Method&) {
  display::suspend();
  return {};
}

}  // namespace

Body forwards_to(Name function, int most) {
  return [=](Method& m) { return call_with(function, m.args.from(1).first(most)); };
}

Body draws_with(Name function, int most) {
  return [=](Method& m) {
    const WindowCursor cursor;
    return call_with(function, m.args.from(1).first(most));
  };
}

DV_CLASS(_tStdIO, _tstdionew) {
  c.parent("__StdIo")
      .method("init", init, 1)
      .method("initscreen", initscreen, 1)
      .method("axit", axit)
      .method("windowend", windowend);
  add_text_methods(c);
  add_position_methods(c);
  add_region_methods(c);
  add_input_methods(c);
  add_control_methods(c);
}

}  // namespace dv
