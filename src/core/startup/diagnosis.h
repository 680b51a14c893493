// The files that the runtime's command-line options open.
#pragma once

#include <string>

#include "core/util/format.h"
#include "platform/stream.h"

namespace dv {

// -diag[level[,letters]]. Each letter switches one topic on; there are none without the option.
struct Diagnosis {
  int level = 0;
  std::string letters;
  platform::Stream file;  // "<process id>.diag"
};
// Never destroyed, because blocks are released and logged to the very end.
inline Diagnosis& diagnosis = *new Diagnosis;

// "a.log", opened by -debugaout or, under DV_TESTCONSOLE, by the console routines.
inline platform::Stream fiDebugAlog;
void open_debug_log();

// Writes and flushes, when "a.log" is open.
[[gnu::format(printf, 1, 2)]] void debug_log(const char* pattern, ...);
// The line "<time> <source>/<line> <routine>".
void debug_log_marker(const char* routine, SourceLine where = SourceLine::here());

// Opens "a.log" when DV_TESTCONSOLE is set. True when it is set and the file is open.
bool console_test_log();

}  // namespace dv
