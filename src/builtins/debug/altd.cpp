// Switching the debugger on and off, and entering it.
#include "core/debugger/kernel.h"
#include "core/debugger/state.h"
#include "core/frame/statement_hook.h"
#include "core/runtime.h"
#include "core/status.h"

namespace dv {
namespace {

constexpr TraceBits kTraceAction = mask1(0x0200A800);
constexpr TraceBits kTraceAltd = kTraceAction | kTraceDebugger | mask3(0x00010000);

enum Action : int { kEnter = -1, kSwitchOff = 0, kSwitchOn = 1, kSwitchOnAndEnter = 2 };

std::string state_text() {
  return format("_vgs_debugon=%d _vgs_debugger=%d _sstep=%d __status.debugger=%d __status.deb_stat=%d", vgs_debugon,
                _vgs_debugger != nullptr, _sstep, vgsRuntimeStatus.debugger, debugger_available);
}

// True when the debugger is to be entered now.
bool switch_debugger(int action) {
  if (action == kSwitchOff) debugger_available = false;
  if (action == kSwitchOn || action == kSwitchOnAndEnter) debugger_available = true;
  return (action == kEnter || action == kSwitchOnAndEnter) && debugger_available && _vgs_debugger;
}

void act_on_console(Value argument) {
  DV_TRACE(kTraceAltd, "%s altd():%d %s\n", vgs_timestr(), __LINE__, state_text().c_str());
  if (!vgsRuntimeStatus.debugger) return;
  const int action = argument.is_logical() ? int{argument.logical()} : argument.integer_or(kEnter);
  DV_TRACE(kTraceAction, "%s altd():%d %s what=%d\n", vgs_timestr(), __LINE__, state_text().c_str(), action);
  if (!switch_debugger(action)) return;
  __sig_quit = true;
  watch_statements(true);
  _vgs_debugger();
}

void act_in_gui(Value argument) {
  const int action = argument.integer_or(kEnter);
  if (!ptrDebugger || (argument.is_numeric() && action < kSwitchOff)) return;
  if (action == kSwitchOff) watch_statements(false);
  if (!switch_debugger(action)) return;
  DV_TRACE(kTraceAltd, "%s altd():%d iPar1=%d %s %s\n", vgs_timestr(), __LINE__, action, state_text().c_str(),
           vgsCallstack());
  if (!gui_debugger_hook) return;
  watch_statements(true);
  gui_debugger_hook();
  _vgs_debugger();
}

}  // namespace

// ALTD([nAction]): 0 switches the debugger off, 1 on, 2 on and enters it; no argument enters it while it is on.
DV_BUILTIN(altd) {
  gui_mode() ? act_in_gui(args[0]) : act_on_console(args[0]);
  return {};
}

}  // namespace dv
