#include "core/debugger/kernel.h"

#include <ctime>

#include "core/debugger/breakpoints.h"
#include "core/debugger/state.h"
#include "core/file/names.h"
#include "core/frame/statement_hook.h"
#include "core/keyboard/key_status.h"
#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/status.h"
#include "core/text/text.h"
#include "platform/stream.h"

namespace dv {
namespace {

// The marks by which the state traces are told apart.
constexpr int kMarkInactive = 100;
constexpr int kMarkAnswered = 219;

bool __sstep_fl = false;  // the window asked for a single step
platform::Stream statement_trace;

void* window_address() { return reinterpret_cast<void*>(ptrDebugger); }

std::string state_text() {
  return format(
      "__status.debugger=%d _vgs_debugon=%d __status.deb_stat=%d __sig_quit=%d __sstep_fl=%d __bpoint_fl=%d %s",
      vgsRuntimeStatus.debugger, vgs_debugon, debugger_available, __sig_quit, __sstep_fl, breakpoints.armed,
      vgsCallstack());
}

// The debugger key is taken inside the runtime's own frames, which have no lines.
const proc_frame& debugged_frame() {
  const proc_frame* visible = frame_at_level(0);
  return visible ? *visible : *current_frame;
}

void trace_to(std::string_view file_name) {
  statement_trace = {};
  if (file_name.empty()) return;
  auto opened = platform::Stream::open(vgs_drivesubst(file_name), platform::StreamMode::replace);
  if (opened) statement_trace = std::move(*opened);
}

// Flushed line by line: the last lines before a crash are the ones that matter.
void trace_statement(const proc_frame& frame) {
  const long now = std::time(nullptr);
  (void)statement_trace.write(
      format("%15s %5d:%s() (%ld)\n", frame.module_name, frame.line, frame.procedure_name, now));
  (void)statement_trace.flush();
}

void drop_requests() {
  __sig_quit = __sstep_fl = breakpoints.armed = false;
  watch_statements(false);
}

Value show_window() { return cssimplf(ptrDebugger, 0, nullptr); }

// True when statements are to be watched from here on.
bool ask_window(const proc_frame& frame) {
  Value answer = show_window();
  for (; answer.is_text(); answer = show_window()) trace_to(trimmed(answer.text()));
  if (!answer.is_numeric()) return answer.logical_or(false);
  const Resume resume{answer.integer()};
  if (resume == Resume::single_step) __sstep_fl = true;
  if (resume == Resume::step_over) breakpoints.run_to(frame);
  return true;
}

void stop(const proc_frame& frame) {
  __sstep_fl = __sig_quit = false;
  const bool go_on_watching = ask_window(frame);
  watch_statements(go_on_watching || statement_trace.is_open());
  DV_TRACE(kTraceDebugger, "_debugger()/%d ptrDebugger=%p _sstep=%d %s\n", kMarkAnswered, window_address(), _sstep,
           state_text().c_str());
}

}  // namespace

bool is_tracing_statements() { return statement_trace.is_open(); }

void watch_statements(bool on) { _sstep = on ? _sstep | kStopAtNextStatement : _sstep & ~kStopAtNextStatement; }

void _debugger() {
  if (kTraceDebugger.on()) OpenConsole();
  DV_TRACE(kTraceDebugger, "_debugger() ptrDebugger=%p _sstep=%d, %s\n", window_address(), _sstep,
           state_text().c_str());
  if (!ptrDebugger) return;
  const TemporaryScope temporaries;
  if (gui_mode()) {
    show_window();
    return;
  }

  OpenConsole();
  vgsWaitHookBegin();
  const ScopeExit waited(vgsWaitHookEnd);
  if (!debugger_available) {
    drop_requests();
    DV_TRACE(kTraceDebugger, "_debugger()/%d ptrDebugger=%p %s\n", kMarkInactive, window_address(),
             state_text().c_str());
    return;
  }
  const proc_frame& frame = debugged_frame();
  if (statement_trace.is_open()) trace_statement(frame);
  if (__sig_quit || __sstep_fl || (breakpoints.armed && breakpoints.stop_at(frame))) stop(frame);
}

// SINGLESTEP([lOn]): whether statements were being watched.
DV_BUILTIN(singlestep) {
  const bool before = (_sstep & kStopAtNextStatement) != 0;
  if (args[0].is_logical() && vgsRuntimeStatus.debugger) watch_statements(args[0].logical());
  DV_TRACE(kTraceDebugger, "_bb_singlestep() __status.debugger=%d _sstep=%d old=%d %s\n", vgsRuntimeStatus.debugger,
           _sstep, before, vgsCallstack());
  return before;
}

}  // namespace dv
