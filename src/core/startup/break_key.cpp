// The interrupt signal, from its arrival to its handler.
#include <algorithm>
#include <csignal>

#include "core/debugger/state.h"
#include "core/frame/statement_hook.h"
#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/console.h"
#include "core/startup/end_state.h"
#include "core/startup/quit.h"
#include "core/startup/signals.h"
#include "core/status.h"

namespace dv {
namespace {

using platform::Signal;

constexpr int kSignalCount = 32;
constexpr int kInterruptQuestion = -11;  // tells INITIOQUIT why it asks
constexpr int kDefaultInterruptCode = 11;

struct SignalName {
  Signal signal;
  const char* text;
};
constexpr SignalName kSignalNames[] = {{Signal::interrupt, "SIGINT[Interrupt]"},
                                       {Signal::illegal_instruction, "SIGILL[Illegal instruction]"},
                                       {Signal::floating_point, "SIGFPE[Floating-point exception]"},
                                       {Signal::segmentation, "SIGSEGV[Segmentation violation]"},
                                       {Signal::terminate, "SIGTERM[Termination]"},
                                       {Signal::user1, "SIGUSR1[User-signal-1]"},
                                       {Signal::user2, "SIGUSR2[User-signal-2]"},
                                       {Signal::quit, "SIGBREAK[Ctrl-Break sequence]"},
                                       {Signal::abort, "SIGABRT[abnormal termination]"}};

BreakHandler handlers[kSignalCount];
volatile std::sig_atomic_t arrived[kSignalCount];

int interrupt_nesting = 0;
volatile std::sig_atomic_t disable_count = 0;  // read by the signal handler
bool break_pending = false;                    // served while the break was disabled

bool is_ending(int signal) {
  return std::ranges::find(kEndingSignals, static_cast<Signal>(signal)) != std::end(kEndingSignals);
}

// The ending signals are requests to the end's state, which serves them.
void note_arrival(Signal signal) {
  if (is_ending(static_cast<int>(signal))) {
    end_state.signal_arrived(signal);
  } else {
    arrived[static_cast<int>(signal)] = 1;
  }
  signal_pending = 1;
}

// Where no write is under way, so that no signal costs a record: never while the break is held off.
void serve_the_end() {
  if (disable_count > 0) return;
  if (end_state.phase() == EndPhase::at_once_asked) quit_at_once(end_state.signal_exit_code());
  if (end_waits()) quit_by_signal(end_state.first_signal());
}

void serve(int signal) {
  if (!arrived[signal]) return;
  arrived[signal] = 0;
  if (handlers[signal]) handlers[signal](signal);
}

void serve_arrivals() {
  serve_the_end();
  for (int signal = 1; signal < kSignalCount; ++signal) serve(signal);
}

const char* handler_name(BreakHandler handler) {
  if (handler == nullptr) return "SIG_IGN";
  if (handler == vgs_quit_signal) return "vgs_quit()";
  return handler == sig_int ? "sig_int()" : "?";
}

void trace_interrupt(int signal, const std::string& detail, int line = __builtin_LINE()) {
  DV_TRACE(kTraceSignals, "%s sig_int(%d=%s)/%d %s\n", vgs_timestr(), signal, signal_text(signal).c_str(), line,
           detail.c_str());
}

void ask_or_quit(int signal) {
  trace_interrupt(signal, format("signal(SIGINT=%d,_dumdum) vgs_ctrlkd=%d retCode=%d", kInterruptSignal, vgs_ctrlkd,
                                 vgsGlobSettingI(gset::interrupt_exit_code, kDefaultInterruptCode)));
  const bool asks = vgsGlobSettingL(gset::ask_before_quit, true) && interrupt_nesting == 1;
  if (!asks) quit_interrupted();
  const TemporaryScope temporaries;
  input_ended = false;
  call("initioquit", kInterruptQuestion, vgs_nil);
  if (input_ended) quit_interrupted();  // a question that nobody can answer must not make the program unstoppable
}

void trace_holding(const char* routine, SourceLine where) {
  DV_TRACE(kTraceSignals, "%s %s %s/%d _gDebugCmd=%d %s\n", vgs_timestr(), routine, where.file_name(), where.line,
           _gDebugCmd, vgsCallstack());
}

bool debugger_is_busy() { return _gDebugCmd > 0; }

// Once the program is ending, the break key stays ignored.
void install_break_handler(BreakHandler handler) {
  if (!quitting()) SIGNAL_KBD(kInterruptSignal, handler);
}

void restore_break_handler() { install_break_handler(user_break_handler ? user_break_handler : sig_int); }

void vgs_nobreak_dum(int signal) {
  trace_holding(format("vgs_nobreak_dum(%d)", signal).c_str(), SourceLine::here());
  if (debugger_is_busy()) return restore_break_handler();
  break_pending = true;
}

// Undoes one vgs_disable_break. True after the outermost; a break that was held back is then waiting to be served.
bool release_break(SourceLine where) {
  trace_holding("vgs_disable_break()", where);
  if (debugger_is_busy()) return false;
  disable_count = std::max(0, disable_count - 1);
  if (disable_count > 0) return false;
  restore_break_handler();
  if (std::exchange(break_pending, false)) note_arrival(Signal::interrupt);
  if (end_waits()) signal_pending = 1;
  return true;
}

}  // namespace

std::string signal_text(int signal) {
  for (const SignalName& name : kSignalNames) {
    if (static_cast<int>(name.signal) == signal) return name.text;
  }
  return format("unknown signal #%d", signal);
}

BreakHandler SIGNAL_KBD(int signal, BreakHandler handler) {
  DV_TRACE(kTraceSignals, "%s SIGNAL_KBD(%d=%s,%p=%s ) %s\n", vgs_timestr(), signal, signal_text(signal).c_str(),
           reinterpret_cast<void*>(handler), handler_name(handler), vgsCallstack());
  if (signal < 1 || signal >= kSignalCount) return nullptr;
  on_pending_signal = serve_arrivals;
  const BreakHandler before = std::exchange(handlers[signal], handler);
  // The break is held off around every write to a table, and from one handler to another that takes no system call.
  if (!before || !handler) {
    platform::on_signal(static_cast<Signal>(signal), handler ? note_arrival : platform::ignore_signal);
  }
  return before;
}

void quit_interrupted() {
  vgsRuntimeStatus.exit_code = vgsGlobSettingI(gset::interrupt_exit_code, 0);
  vgs_quit();
}

void sig_int(int signal) {
  const ScopedValue nested(interrupt_nesting, interrupt_nesting + 1);
  void* const own_reaction = reinterpret_cast<void*>(ptr_signal_abort);
  DV_TRACE(kTraceSignals, "%s sig_int(%d=%s) __status.cancel=%d ptr_signal_abort=%p vgs_ctrlkd=%d inRecursion=%d %s\n",
           vgs_timestr(), signal, signal_text(signal).c_str(), flags.cancel, own_reaction, vgs_ctrlkd,
           interrupt_nesting, vgsCallstack());
  if (terminal_mode()) {
    const bool screen = has_screen && has_screen();
    trace_interrupt(signal, format("signal(SIGINT=%d,_dumdum) stdscr=%d", kInterruptSignal, screen));
    if (!screen) quit_interrupted();
  }
  if (flags.cancel && (signal == kNoSignal || signal == kInterruptSignal)) {
    trace_interrupt(signal, format("__status.cancel=%d signo=%d ptr_signal_abort=%p", true, signal, own_reaction));
    (ptr_signal_abort ? ptr_signal_abort : ask_or_quit)(signal);
    vgs_ctrlkd = false;
  }
  if (signal != kNoSignal) vgs_ctrlkd = true;
}

void vgs_disable_break(SourceLine where) {
  trace_holding("vgs_disable_break()", where);
  if (debugger_is_busy()) return;
  disable_count = disable_count + 1;
  install_break_handler(vgs_nobreak_dum);
}

void vgs_enable_break(SourceLine where) {
  if (release_break(where)) serve_arrivals();
}

void quit_by_signal(int signal) {
  DV_TRACE(kTraceSignals, "%s quit_by_signal(%d=%s) %s\n", vgs_timestr(), signal, signal_text(signal).c_str(),
           vgsCallstack());
  if (end_state.take_request()) quit_from_outside(end_state.signal_exit_code());
}

int end_asked_by() { return end_state.first_signal(); }

// The end's own phases are left to the statements and key waits of its steps: the closing of the tables calls
// built-ins too, and a later step must not be taken for the one under way.
void serve_end_at_call() {
  const EndPhase phase = end_state.phase();
  if (phase == EndPhase::asked || phase == EndPhase::at_once_asked) serve_the_end();
}

void begin_asked_end() {
  if (end_asked_by() == kNoSignal) return;
  signal_pending = 1;
  serve_pending_signal();
}

int key_for_asked_end(int answer) {
  serve_pending_signal();  // the end begins here, unless the break is held off or it runs already
  if (end_state.may_answer_another_wait()) return answer;
  quit_at_once(end_state.signal_exit_code());
}

// Once the program is ending, what has gone is left to the end of input.
void end_as_if_signalled(Signal signal) {
  if (handlers[static_cast<int>(signal)] != nullptr) end_for_what_went(signal);
}

void end_for_what_went(Signal signal) {
  end_state.signal_arrived(signal, true);
  signal_pending = 1;
}

BreakHeld::BreakHeld(SourceLine where) { vgs_disable_break(where); }
BreakHeld::~BreakHeld() { release_break(SourceLine::here()); }

}  // namespace dv
