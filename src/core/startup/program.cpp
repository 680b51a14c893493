#include "core/startup/program.h"

#include <cstdlib>

#include "core/debugger/kernel.h"
#include "core/debugger/state.h"
#include "core/frame/statement_hook.h"
#include "core/global_settings.h"
#include "core/link/linker.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/console.h"
#include "core/startup/diagnosis.h"
#include "core/startup/quit.h"
#include "core/startup/steps.h"
#include "core/variable/symbols.h"
#include "platform/system.h"

namespace dv {
namespace {

constexpr std::string_view kUsage =
    "\nDurvanta_start(int, char *[]) must be invoked with at \n"
    "least one char argument containing current application, e.g.:\n"
    "   extern int Durvanta_start(int argc, char *argv[]);\n"
    "   int main(int argc, char *argv[])      // your main()\n"
    "   {\n"
    "      ...your code...\n"
    "      return Durvanta_start(argc, argv); // start Durvanta applic\n"
    "   }\n"
    "terminating Durvanta_start() now...\n";

void read_progress_level() {
  const auto level = platform::get_env("DVDEBUGPROGRESS");
  run_info.progress_level = level ? std::max(1, std::atoi(level->c_str())) : 0;
}

void progress(const std::string& text, SourceLine where = SourceLine::here()) {
  if (run_info.progress_level != 0) trace(">>>%s/%d %s", where.file_name(), where.line, text.c_str());
}

void timed_progress(const char* stage, SourceLine where = SourceLine::here()) {
  if (run_info.progress_level != 0) progress(format("%s Durvanta_start()%s", vgs_timestr(), stage), where);
}

// The progress line stands in for the step's own.
void announce_step(const char* step, const char* stage, SourceLine where = SourceLine::here()) {
  if (kTraceSteps.on()) return trace_step(step, kTraceSteps, where);
  timed_progress(stage, where);
}

std::string significant(std::string_view name) { return std::string(name.substr(0, kSignificantName)); }

void _rt_data(const Program& program) {
  run_info.program = program;
  run_info.start_name = significant(*program.start_procedure ? program.start_procedure : program.module_name);
  vgsRuntimeStatus._GlobAppMode = program.io_modes;
  vgsRuntimeStatus.debugger = program.debugger;
  vgs_debugon = program.debug_from_start;
  _vgs_debugger = _debugger;
  install_directory = program.install_directory;
}

// Everything before the INIT procedures.
RuntimeOptions bring_up(CommandLine command_line, const Program& program) {
  platform::vgs_initPlatform();
  progress("Durvanta_start()");
  run_info.invoked_as = command_line.front();
  run_info.program_path = platform::program_path();
  if (run_info.program_path.empty()) run_info.program_path = run_info.invoked_as;
  if (run_info.progress_level > 1) DvDebugMask = kTraceSteps.first;
  trace_step("atexit()");
  std::atexit(_vgsExitTrap);

  const RuntimeOptions options = read_runtime_options(command_line);
  DV_TRACE(kTraceAnyMask, "Durvanta_start: DvDebugMask=0x%X DvDebugMask2=0x%X DvDebugMask3=0x%X\n", DvDebugMask,
           DvDebugMask2, DvDebugMask3);
  debug_log_marker("Durvanta_start");
  timed_progress("");
  trace_step("_rt_data()");
  _rt_data(program);
  vgs_procstack_ready = true;
  announce_step("vgs_init()", "");
  vgs_init(command_line);

  if (!gui_mode() || DvDebugMask != 0 || options.show_version) OpenConsole();
  if (options.show_version) write_error("\n");
  if (gui_mode()) {
    trace_step("__keyboard()");
    call("__keyboard");
  }
  vgs_initCharClasses();
  return options;
}

// Made anew for the start procedure, since an INIT procedure may have changed or consumed them.
std::vector<DVvar*> argument_values(CommandLine arguments) {
  std::vector<DVvar*> values;
  for (const char* argument : arguments) values.push_back(cre_tmpchr(argument));
  return values;
}

bool run_init_procedures(CommandLine arguments) {
  trace_step("vgs_doinits()");
  const TemporaryScope temporaries;
  std::vector<DVvar*> values = argument_values(arguments);
  return vgs_doinits(static_cast<int>(values.size()), values.data());
}

std::string start_procedure_name() {
  if (*run_info.program.start_procedure) return run_info.start_name;
  for (const std::string_view name : {"main", "start"}) {
    if (is_function(name)) return std::string(name);
  }
  return run_info.start_name;
}

void write_start_notes(const std::string& procedure) {
  write_error(std::string(console_note()) + "\n");
  if (!procedure.empty()) write_error("Note: starting execution in FUNCTION/PROCEDURE " + procedure + "()\n");
}

void request_debugger() {
  if (vgs_debugon && debugger_available) {
    _sstep |= kStopAtNextStatement;
    __sig_quit = true;
    _gDebugMsg = kDebugMsgAtStart;
  }
  DV_TRACE(kTraceDebugger, "main()/%d __status.debugger=%d _sstep=%d _sig_quit=%d _gDebugMsg=%d\n", __LINE__,
           vgsRuntimeStatus.debugger, _sstep, __sig_quit, _gDebugMsg);
}

// False when there is none.
bool run_start_procedure(const RuntimeOptions& options) {
  trace_step("init_vars()");
  const std::string name = start_procedure_name();
  if (options.show_version) write_start_notes(name);
  if (name.empty()) {
    OpenConsole();
    write_error("\n\rStart procedure not available, exiting...\n\r");
    pause_for_reader(kShortPause);
    return false;
  }
  request_debugger();
  announce_step("main()", " -> start applic");
  std::vector<DVvar*> values = argument_values(options.program_arguments);
  call_with(name, {static_cast<int>(values.size()), values.data()});
  return is_function(name);
}

}  // namespace

bool start_runtime(int argc, char** argv, const Program& program) {
  read_progress_level();
  return run_init_procedures(bring_up({argv, argv + argc}, program).program_arguments);
}

int Durvanta_start(int argc, char** argv, const Program& program) {
  read_progress_level();
  progress("main()");
  if (argc < 1) {
    write_error(kUsage);
    pause_for_reader(kLongPause);
    progress(format("main() return=%d", kExitUsage));
    return kExitUsage;
  }

  const RuntimeOptions options = bring_up({argv, argv + argc}, program);
  const bool failed = run_init_procedures(options.program_arguments) && !run_start_procedure(options);
  debug_log_marker("Durvanta_start");
  if (!fiDebugAlog.is_open()) timed_progress(" quit");
  if (failed) quit_after_failure();
  vgs_quit();
}

}  // namespace dv
