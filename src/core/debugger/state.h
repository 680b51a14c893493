// What start-up and the break key share with the debugger. Its requests are in core/frame/statement_hook.h.
#pragma once

#include "core/value/record.h"

namespace dv {

inline Function ptrDebugger = nullptr;         // shows the debugger's window; installed by the i/o mode
inline void (*gui_debugger_hook)() = nullptr;  // runs before ALTD() enters the debugger in GUI mode
inline bool debugger_available = false;        // `deb_stat` in traces
inline int _gDebugCmd = 0;                     // the command under way; above 0 the break key cannot be held off
inline int _gDebugMsg = 0;                     // why the debugger stopped

constexpr int kDebugMsgAtStart = 4;

}  // namespace dv
