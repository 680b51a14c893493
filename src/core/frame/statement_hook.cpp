#include "core/frame/statement_hook.h"

#include "core/runtime.h"
#include "core/settings.h"
#include "core/status.h"

namespace dv {
namespace {

constexpr TraceBits kTraceHook = mask3(0x10000);
constexpr TraceBits kTracePumps = mask1(0x1000);
constexpr TraceBits kTraceTimer = mask2(0x2000);
constexpr int kUsualPumpMs = 1000;
constexpr int kPendingPumpMs = 3000;

struct Statement {
  int line;
  bool debug;
  int wait;

  bool can_stop() const { return debug && line >= 0; }
  bool is_stepped() const { return can_stop() && _sstep != 0; }
  int wait_ms() const {
    if (event_timing.event_wait_ms > 0) return event_timing.event_wait_ms;
    return wait == kDefaultWait ? event_timing.default_wait_ms : wait;
  }
};

// Whether a statement needs nothing but its line stored. Decided once, at the first statement outside GUI mode.
enum class ShortWay { undecided = -2, no = 0, yes = 1 };
ShortWay shortTermOut = ShortWay::undecided;

double next_pump = 0;  // seconds since midnight
double next_timer = 0;
bool timer_armed = false;

int pump(int milliseconds, const char* marker = "") {
  const int answer = _GlobProcessEventsPtr ? _GlobProcessEventsPtr(milliseconds) : 0;
  DV_TRACE(kTracePumps, "%s", marker);
  event_timing.events_pending = false;
  return answer;
}

bool can_pump() { return gui_mode() && _GlobProcessEventsPtr; }

void _checkEvent_Debugger(const Statement& statement) {
  if (statement.can_stop() && (_sstep & kStopAtNextStatement) && _vgs_debugger) _vgs_debugger();
}

void step(const Statement& statement) {
  pump(event_timing.default_wait_ms);
  _checkEvent_Debugger(statement);
}

void _checkEvent_NoTimer(const Statement& statement) {
  if (statement.wait == 0) _checkEvent_Debugger(statement);
  pump(statement.wait_ms(), "#");
  _checkEvent_Debugger(statement);
}

void run_timer_callback(double now) {
  if (!ptrDV2TimerCallback || now < next_timer) return;
  DV_TRACE(kTraceTimer, "%s _checkEvent_ClockTimer() ptrDV2TimerCallback %s\n", vgs_timestr(), vgsCallstack());
  next_timer = now + 1;
  ptrDV2TimerCallback(0);
}

void _checkEvent_ClockTimer(const Statement& statement) {
  if (statement.wait == 0) _checkEvent_Debugger(statement);
  if (statement.is_stepped()) return step(statement);
  if (statement.wait == 0) return;

  const double now = vgs_daysecs();
  const double interval = event_timing.clock_interval_ms / 1000.0;
  const bool past_midnight = now + interval + statement.wait_ms() / 1000.0 < next_pump;
  if (past_midnight) next_pump = next_timer = 0;
  if (now < next_pump) return;
  next_pump = now + interval;
  if (gui_mode()) pump(statement.wait_ms(), "#");
  run_timer_callback(now);
}

void arm_timer(bool armed, int wait_ms) {
  if (std::exchange(timer_armed, armed) == armed) return;
  event_timer_routine(armed ? event_timing.clock_interval_ms : 0, armed ? wait_ms : 0);
}

void _checkEvent_EventTimer(const Statement& statement) {
  if (!event_timer_routine) return _checkEvent_NoTimer(statement);
  arm_timer(statement.wait != 0 && !statement.is_stepped(), statement.wait_ms());
  if (statement.is_stepped()) step(statement);
}

void watch_keys(const Statement& statement) {
  const TerminalWatch& watch = terminal_watch;
  if (!watch.poll_key || (watch.debugger_key == 0 && watch.break_key == 0) || _sstep != 0) return;
  const int key = watch.poll_key();
  if (key == 0) return;
  if (key == watch.break_key && watch.on_break_key) {
    watch.on_break_key();
  } else if (key == watch.debugger_key && vgs_debugon && _vgs_debugger && statement.line != 0) {
    _sstep |= kStopAtNextStatement;
    __sig_quit = vgsRuntimeStatus.debugger = true;
    DV_TRACE(kTraceHook, "_checkEvent_Debugger(%d,%d,%d):%d --> debugger\n", statement.line, statement.debug,
             statement.wait, __LINE__);
  }
}

void run_event_mode(const Statement& statement) {
  switch (vgsEventProcesType) {
    case EventMode::no_timer: return _checkEvent_NoTimer(statement);
    case EventMode::clock_timer: return _checkEvent_ClockTimer(statement);
    case EventMode::event_timer: return _checkEvent_EventTimer(statement);
  }
}

}  // namespace

void serve_pending_signal() {
  if (!signal_pending) return;
  signal_pending = 0;
  if (on_pending_signal) on_pending_signal();
}

void _vgs_check_event(int line, bool debug, int wait) {
  DV_TRACE(kTraceHook,
           "%s _vgs_check_event(%d,%d,%d) io_mode=%c debug_on=%d vgsEventProcesType=%d shortTermOut=%d "
           "_GlobProcessEventsPtr=%p ptrDV2TimerCallback=%p %s\n",
           vgs_timestr(), line, debug, wait, gui_mode() ? 'G' : 'T', vgs_debugon, static_cast<int>(vgsEventProcesType),
           static_cast<int>(shortTermOut), reinterpret_cast<void*>(_GlobProcessEventsPtr),
           reinterpret_cast<void*>(ptrDV2TimerCallback), vgsCallstack());
  const Statement statement{line, debug, wait};
  current_frame->line = line;
  serve_pending_signal();
  if (!gui_mode()) {
    if (terminal_mode()) watch_keys(statement);
    if (shortTermOut == ShortWay::yes && !debug) return;
    if (shortTermOut == ShortWay::undecided) shortTermOut = ptrDV2TimerCallback ? ShortWay::no : ShortWay::yes;
  }
  if (can_pump() || ptrDV2TimerCallback) {
    run_event_mode(statement);
  } else {
    _checkEvent_Debugger(statement);
  }
}

void vgs_process_events() {
  if (!can_pump()) return;
  const bool configured = settings.gui_event_wait > 0;
  pump(configured ? settings.gui_event_wait : kUsualPumpMs, configured ? "$+" : "#+");
}

int vgs_process_events_ms(int milliseconds) {
  if (!can_pump()) return 1;
  if (milliseconds >= kDefaultWait) return pump(milliseconds, "#+");
  return event_timing.events_pending ? pump(kPendingPumpMs, "#+") : 0;
}

void vgs_process_events_now() { vgs_process_events_ms(0); }
void vgs_process_events_wait(int milliseconds) { vgs_process_events_ms(milliseconds); }

}  // namespace dv
