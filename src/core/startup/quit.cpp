#include "core/startup/quit.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/file/printer_file.h"
#include "core/file/transfer.h"
#include "core/frame/statement_hook.h"
#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/link/linker.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/console.h"
#include "core/startup/end_state.h"
#include "core/startup/signals.h"
#include "core/startup/steps.h"
#include "core/status.h"
#include "platform/system.h"

namespace dv {
namespace {

constexpr int kDeepestQuit = 5;

int quit_nesting = 0;                // the first call takes the shut-down steps; a later one comes from within them
bool screen_gone = false;            // with the window system: nothing is shown, and no exit handler runs
bool quit_from_outside_now = false;  // the call of vgs_quit under way is no QUIT of the program's

void trace_quit(const std::string& detail) {
  trace("%s vgs_quit() inRecursion=%d itFinilizing=%d __status.debugger=%d __sig_quit=%d %s%s\n", vgs_timestr(),
        quit_nesting, quit_nesting > 0, vgsRuntimeStatus.debugger, __sig_quit, detail.c_str(), vgsCallstack());
}

[[noreturn]] void give_up() {
  OpenConsole();
  write_error("\r\n**Fatal error, cannot exit gracefully, exiting hard..\n");
  pause_for_reader(kShortPause);
  platform::exit_immediately(kExitFailedShutDown);
}

void report_quit_during_quit() {
  OpenConsole();
  write_output("\r\nFATAL ERROR 1105 during QUIT, exiting\r\n\r\n");
  pause_for_reader(kShortPause);
  vgsRuntimeStatus.exit_code = kExitFailedShutDown;
}

// The lower layers are reached by name, and none can be found when the end comes before the linker has run.
void call_if_linked(Name function) {
  if (is_function(function)) call(function);
}

void run_exit_procedures() { vgs_doexits(); }
void close_tables() { call_if_linked("dbcloseall"); }
void sync_files() { vgsSync(); }
void end_last_lines() { call_if_linked("qout"); }

// A QUIT from within a step (an EXIT procedure, or an error that a step raises) gives that step up, but the later
// steps are still taken: a table that is not closed loses its last record and its record count.
constexpr void (*kShutDownSteps[])() = {run_exit_procedures, close_tables, sync_files, end_last_lines,
                                        vgs_printer_close};
size_t next_step = 0;

void finish_shut_down() {
  while (next_step < std::size(kShutDownSteps)) kShutDownSteps[next_step++]();
}

void shut_down() {
  SIGNAL_KBD(kInterruptSignal, nullptr);
  finish_shut_down();
}

void release_io_objects() {
  if (std_io().is_object()) send(std_io(), "axit");
  if ((terminal_mode() || gui_mode()) && understands(application(), "axitreset")) send(application(), "axitreset");
}

}  // namespace

void vgs_quit() {
  const bool from_outside = std::exchange(quit_from_outside_now, false);
  if (end_state.begin_quit()) vgsRuntimeStatus.exit_code = end_state.signal_exit_code();
  open_sequences = 0;  // no BREAK leads back into the program
  trace_step("vgs_quit");
  if (kTraceQuit.on()) trace_quit("");
  const int nesting = quit_nesting++;
  if (nesting > kDeepestQuit) give_up();

  if (nesting > 0) {
    if (!from_outside) report_quit_during_quit();
    finish_shut_down();
  } else {
    shut_down();
  }
  if (!screen_gone) release_io_objects();

  int& exit_code = vgsRuntimeStatus.exit_code;
  if (exit_code == 0) exit_code = vgsGlobSettingI(gset::normal_exit_code, 0);
  if (kTraceQuit.on()) trace_quit(format("shell_return=%d ", exit_code));
  exit_process(exit_code);
}

int failure_exit_code() { return vgsGlobSettingI(gset::failure_exit_code, kExitFailure); }

// A failure after an ending signal, which may be the signal's own doing, ends with the signal's code all the same:
// `vgs_quit` serves the end that waits.
void quit_after_failure() {
  if (vgsRuntimeStatus.exit_code == 0) vgsRuntimeStatus.exit_code = failure_exit_code();
  vgs_quit();
}

void quit_hard(int exit_code) {
  static bool ending = false;  // an error in `windowend` comes back here
  open_sequences = 0;
  if (!std::exchange(ending, true) && std_io().is_object()) send(std_io(), "windowend");
  platform::exit_immediately(exit_code);
}

void quit_from_outside(int exit_code) {
  vgsRuntimeStatus.exit_code = exit_code;
  quit_from_outside_now = true;
  vgs_quit();
}

// A failed write raises an error, whose handler may end the program again.
void quit_at_once(int exit_code) {
  if (end_state.begin_at_once()) {
    if (is_function("dbcommitall")) call("dbcommitall", true);
    vgs_printer_close();
  }
  std::fflush(nullptr);
  quit_hard(exit_code);
}

void quit_without_screen(int exit_code) {
  screen_gone = true;
  flags.console = false;
  vgsRuntimeStatus.exit_code = exit_code;
  vgs_quit();
}

void exit_process(int exit_code) {
  if (!screen_gone) std::exit(exit_code);
  std::fflush(nullptr);
  platform::exit_immediately(exit_code);
}

// The console outlives the process, so there is no window to keep open.
void _vgsExitTrap() {
  DV_TRACE(kTraceSignals, "%s _vgsExitTrap() %s/%d iWait=%d %s\n", vgs_timestr(), SourceLine::here().file_name(),
           __LINE__, is_new_console(), vgsCallstack());
  write_output("");
  write_error("");
}

// QUIT [nExitCode]
DV_BUILTIN(__quit) {
  vgsRuntimeStatus.exit_code = args.integer_or(0, vgsRuntimeStatus.exit_code);
  vgs_quit();
}

// QUIT_HARD()
DV_BUILTIN(quit_hard) { quit_hard(); }

}  // namespace dv
