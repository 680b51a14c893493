// Processor faults. Their handlers run on a stack of their own and never return: the program cannot go on.
#include <algorithm>
#include <cstring>

#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/startup/diagnosis.h"
#include "core/startup/program.h"
#include "core/startup/quit.h"
#include "core/startup/signals.h"
#include "core/startup/steps.h"
#include "platform/system.h"

namespace dv {
namespace {

using platform::Fault;
using platform::Signal;

constexpr TraceBits kTraceAllPointers = mask3(0x800);
constexpr TraceBits kTraceBadPointers = mask3(0x1000);
constexpr TraceBits kHideNullPointers = mask3(0x4000);

constexpr int kDeepestFilter = 5;

void on_second_fault(const Fault& fault) {
  if (vgsRuntimeStatus.exit_code == 0) vgsRuntimeStatus.exit_code = kExitFailure;
  vgs_quit_signal(static_cast<int>(fault.signal));
}

// The heap may be what is damaged, so the reports allocate nothing.
void write_backtraces(const char* line_end) {
  constexpr size_t kNativeLabel = 13;
  const char* program = vgsProcStackText();
  if (!std::strstr(program, "no procstack")) trace("    prg backtrace: %s%s", program, line_end);
  const char* native = vgsCCallstack();
  if (std::strlen(native) > kNativeLabel && !std::strstr(native, "n/a")) {
    trace("    lib backtrace: %s%s", native + kNativeLabel, line_end);
  }
}

[[noreturn]] void end_after_fault() {
  pause_for_reader(kLongPause);
  quit_after_failure();
}

void sig_fpe(const Fault&) {
  platform::on_fault(Signal::floating_point, on_second_fault);
  trace("*** Internal error (floating point), e.g. divide-by-zero\n");
  write_backtraces("\n");
  without_break([] { vgs_rte(Err::illegal_value, "FP (floating point) error, e.g. divide-by-zero"); });
  end_after_fault();
}

// For segmentation violations and bus errors alike.
void sig_segv(const Fault& fault) {
  platform::on_fault(Signal::segmentation, on_second_fault);
  platform::on_fault(Signal::bus_error, on_second_fault);
  debug_log_marker(fault.signal == Signal::bus_error ? "sig_bus()" : "sig_segv()");
  OpenConsole();
  if (std_io().is_object()) send(std_io(), "windowend");  // or the report would go with the screen
  // The runtime's own frames have no line, so the program's nearest one says more.
  const proc_frame* frame = frame_at_level(0);
  if (!frame) frame = current_frame;
  trace("\r\n\r\n*** Protection fault on line %d of %s.\r\n", frame->line, frame->procedure_name);
  write_backtraces("\r\n");
  trace("*** Program aborted. \n\r\n");
  end_after_fault();
}

void report_fault(const Fault& fault, SourceLine where, int nesting, bool continuable) {
  const char* self = SourceLine::here().file_name();
  const std::string count = nesting > 1 ? format("(%d) ", nesting) : "";
  OpenConsole();
  trace("%s/%d\t!!-> ExceptionFilter %striggered in %s/%d\n", self, __LINE__, count.c_str(), where.file_name(),
        where.line);
  trace("%s/%d\t!!   Code=0x%X flags=0x%X param=2 Address=%p contextEax=0x%lX info: 0x%X at %p\n", self, __LINE__,
        static_cast<unsigned>(fault.signal), !continuable, fault.instruction, fault.accumulator, fault.code,
        fault.address);
  trace(continuable ? "%s/%d\t!!<- Ignoring Exception in %s/%d \n"
                    : "%s/%d\t!!<- Default Exception handling in %s/%d, non-continuable\n",
        self, __LINE__, where.file_name(), where.line);
}

}  // namespace

void set_signals() {
  DV_TRACE(kTraceSignals, "%s set_signals() sig_int=%p sig_quit=%p __core=%d sig_segv=%p sig_fpe=%p\n", vgs_timestr(),
           reinterpret_cast<void*>(sig_int), reinterpret_cast<void*>(vgs_quit_signal), run_info.program.core_dump,
           reinterpret_cast<void*>(sig_segv), reinterpret_cast<void*>(sig_fpe));
  SIGNAL_KBD(kInterruptSignal, sig_int);
  // A program started to outlive its terminal keeps ignoring the hang-up.
  for (const Signal signal : kEndingSignals) {
    if (!platform::is_ignored(signal)) SIGNAL_KBD(static_cast<int>(signal), quit_by_signal);
  }
  platform::on_fault(Signal::floating_point, sig_fpe);
  if (!run_info.program.core_dump) {
    platform::on_fault(Signal::segmentation, sig_segv);
    platform::on_fault(Signal::bus_error, sig_segv);
  }
  const int traps = platform::floating_point_traps();
  platform::mask_floating_point_traps();
  DV_TRACE(kTraceSignals, "%s set_signals() divide-by-zero exception was 0x%X set to 0x%X\n", vgs_timestr(), traps,
           platform::floating_point_traps());
}

void vgs_quit_signal(int signal) {
  DV_TRACE(kTraceQuit, "%s vgs_quit_signal(%d) %s\n", vgs_timestr(), signal, vgsCallstack());
  vgs_quit();
}

bool ExceptionFilter(const Fault& fault, SourceLine where, bool report, bool continuable) {
  if (++filter_nesting > kDeepestFilter) {
    filter_nesting = 0;  // the platform takes this one over, and the count starts again
    return false;
  }
  if (run_info.progress_level == 0 && platform::get_env("DVDEBUGPROGRESS")) run_info.progress_level = 1;
  if (report || !continuable || run_info.progress_level != 0 || platform::get_env("DV_EXCEPTION")) {
    report_fault(fault, where, filter_nesting, continuable);
  }
  filter_nesting = std::max(filter_nesting - 1, 0);  // a reset further in may have left it at 0
  return continuable;
}

bool vgs_checkPtr(const void* address, const char* caller) {
  const auto line = [&](const char* verdict) {
    return format("%s %s vgs_checkPtr(%p) = %s\n", vgs_timestr(), caller, address, verdict);
  };
  if (address == nullptr) {
    if (kTraceAllPointers.on() || (kTraceBadPointers.on() && !kHideNullPointers.on())) write_error(line("INVALID"));
    return false;
  }
  if (platform::is_readable(address)) {
    if (kTraceAllPointers.on()) write_error(line("valid "));
    return true;
  }
  const std::string report =
      line(format("0 exception = 0x%X = ACCESS_VIOLATION", static_cast<unsigned>(Signal::segmentation)).c_str());
  DV_TRACE(kTraceAllPointers | kTraceBadPointers, "%s", report.c_str());
  debug_log("%s", report.c_str());
  return false;
}

}  // namespace dv
