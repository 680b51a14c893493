// The debugger's kernel decides where a program stops, and leaves the talking to the window behind `ptrDebugger`.
#pragma once

#include "core/trace/trace.h"

namespace dv {

inline constexpr TraceBits kTraceDebugger = mask1(0x00080000);

// The numbers that the window may answer. Any other number also runs on to the next breakpoint.
//   .T.     the same
//   a text  the statement trace goes to this file, or ends when the text is blank; the window is asked again
//   else    the program runs on unwatched, unless it is being traced
enum class Resume { single_step = 1, to_breakpoint = 2, step_over = 3 };

// Runs before each statement while `_sstep` has the bit kStopAtNextStatement.
void _debugger();

// Sets or clears that bit, and leaves the others alone.
void watch_statements(bool on);

// Whether the statements are being written to a trace file. A file that the window named may have failed to open.
bool is_tracing_statements();

}  // namespace dv
