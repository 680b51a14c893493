// The start-up sequence. The settings, the error texts and the variable tables need no work here: they are
// initialised statically.
#include <algorithm>
#include <bit>

#include "core/debugger/state.h"
#include "core/file/printer_file.h"
#include "core/frame/statement_hook.h"
#include "core/keyboard/keys.h"
#include "core/language/language.h"
#include "core/link/linker.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/console.h"
#include "core/startup/diagnosis.h"
#include "core/startup/program.h"
#include "core/startup/quit.h"
#include "core/startup/signals.h"
#include "core/startup/steps.h"
#include "core/variable/symbols.h"
#include "platform/system.h"

namespace dv {
namespace {

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big,
              "ERROR 1106: storage neither Intel nor BigEndian");

struct IoSelector {
  IoMode modes;
  char letter;
  std::string_view initialiser;
  std::string_view library;  // the CMake target that brings the initialiser
};

// The first whose modes are all linked is taken. A program for all modes names its own initialiser.
constexpr IoSelector kIoSelectors[] = {{kAllIoModes, 'a', "", ""},
                                       {kGuiMode, 'g', "_gInitIo", "Durvanta::durvanta_gui"},
                                       {kTerminalMode, 't', "_tInitIo", "Durvanta::durvanta_terminal"},
                                       {kBasicMode, 'b', "_bInitIo", "Durvanta::durvanta"}};

// The mode's classes are in a library of their own, which a program that names the mode may still lack.
std::string mode_not_linked(const IoSelector& selector) {
  std::string message = format("\r\nERROR 1103 -io=%c switch of main/link does not match\n\r", selector.letter);
  if (!selector.library.empty()) message += "link the program with " + std::string(selector.library) + "\n";
  return message;
}

bool is_linked(IoMode modes) { return (vgsRuntimeStatus._GlobAppMode & modes) == modes; }

void vgsHandleEnvironment() {
  for (const std::string name : {"TERM", "TERMINFO"}) {
    if (const auto value = platform::get_env("DV" + name)) platform::set_env(name, *value);
  }
}

void init_data() {
  debugger_available = ptrDebugger != nullptr || (!gui_mode() && vgsRuntimeStatus.debugger);
  vgs_initNational();
  _sstep &= ~kStopAtNextStatement;
}

void bind_help_key() {
  const Value help = make_block({.parameters = 3}, [](Block& b) -> Value { return call_with("help", b.args); });
  call("setkey", key::f1, help);
  run_info.f1_is_help = true;
}

Value argument_array(CommandLine command_line) {
  const Value arguments = make_array();
  for (const char* argument : command_line) arguments.append(argument);
  return arguments;
}

void start_io_mode(Value arguments) {
  debug_log("%s %s/%d vgs_init() _GlobAppMode=%d all=%d gui=%d term=%d basic=%d\n", vgs_timestr(),
            SourceLine::here().file_name(), __LINE__, vgsRuntimeStatus._GlobAppMode, is_linked(kAllIoModes),
            is_linked(kGuiMode), is_linked(kTerminalMode), is_linked(kBasicMode));
  const IoSelector* selector = std::ranges::find_if(kIoSelectors, is_linked, &IoSelector::modes);
  if (selector == std::end(kIoSelectors)) {
    exit_with_message("\r\nERROR 1102 unknown -io= compilation mode\n\r", kShortPause, kExitUnknownIoMode);
  }

  const std::string_view named = run_info.program.io_initialiser;
  const std::string_view initialiser = named.empty() ? selector->initialiser : named;
  const bool linked = !initialiser.empty() && is_function(initialiser);
  if (linked) call(initialiser, arguments);
  debug_log("%s %s/%d vgs_init() ok=%d\n", vgs_timestr(), SourceLine::here().file_name(), __LINE__, linked ? 0 : -1);
  if (!linked) {
    exit_with_message(mode_not_linked(*selector), kShortPause, kExitIoModeNotLinked);
  }
}

// The record of a public variable, which from now on lives to the end of the run; null when there is none.
DVvar* keep_variable(std::string_view name) {
  DVvar* holder = nullptr;
  if (DVvar* record = vgs_sym_var(name)) vgsAttachVar(holder, record);
  return holder;
}

void adopt_io_objects() {
  vgsRuntimeStatus.oApplic = keep_variable("oapplic");
  if (!application().is_object()) {
    exit_with_message("\r\nERROR 1101 in IoInit(), oApplic constant is not initialized!\n\r", kShortPause,
                      kExitNoApplication);
  }
  debug_log_marker("vgs_init()");
  if (!std_io().is_object()) vgsRuntimeStatus._oStdIO = keep_variable("_ostdio");
  if (!std_io().is_object()) {
    exit_with_message("\r\nERROR 1102 in IoInit(), _oStdIO constant is not initialized!\n\r", kShortPause,
                      kExitNoStdIo);
  }
}

}  // namespace

void vgs_init(CommandLine command_line) {
  run_info.arguments.assign(command_line.begin(), command_line.end());
  trace_step("vgsHandleEnvironment()");
  debug_log_marker("vgs_init()");
  vgsHandleEnvironment();
  trace_step("err_init()");
  debug_log_marker("vgs_init()");
  trace_step("init_data()");
  init_data();
  trace_step("init_memvars()");
  trace_step("_init_ftab()");
  _init_ftab();

  const TemporaryScope temporaries;
  trace_step("_errinit()");
  call("_errinit");
  debug_log_marker("vgs_init()");
  trace_step("programini()");
  call("programini");
  run_info.informative = std::ranges::any_of(command_line, [](std::string_view a) { return a == "-DVversion"; });

  trace_step("set_signals()", kTraceSteps | kTraceSignals);
  set_signals();
  trace_step("setkey()", kTraceSteps | kTraceSignals);
  bind_help_key();
  debug_log_marker("vgs_init()");
  vgs_printer_to("", false);
  trace_step("");

  const Value arguments = argument_array(command_line);
  trace_step("");
  start_io_mode(arguments);
  trace_step("");
  adopt_io_objects();
  debug_log_marker("vgs_init()");
  trace_step("");
}

// PROGRAMINI(): runs before the i/o mode starts. A program may bring its own.
DV_PROCEDURE(programini) { return {}; }

// PROGINIT()
DV_PROCEDURE(proginit) { return call("programini"); }

}  // namespace dv
