#include "core/startup/diagnosis.h"

#include <cstdarg>
#include <cstdio>

#include "core/trace/trace.h"
#include "platform/system.h"

namespace dv {

void open_debug_log() {
  if (fiDebugAlog.is_open()) return;
  if (auto opened = platform::Stream::open("a.log", platform::StreamMode::replace)) fiDebugAlog = *std::move(opened);
}

void debug_log(const char* pattern, ...) {
  if (!fiDebugAlog.is_open()) return;
  va_list values;
  va_start(values, pattern);
  std::vfprintf(fiDebugAlog.c_stream(), pattern, values);
  va_end(values);
  (void)fiDebugAlog.flush();
}

void debug_log_marker(const char* routine, SourceLine where) {
  if (fiDebugAlog.is_open()) debug_log("%s %s/%d %s\n", vgs_timestr(), where.file_name(), where.line, routine);
}

bool console_test_log() {
  static const bool wanted = platform::get_env("DV_TESTCONSOLE").has_value();
  if (wanted) open_debug_log();
  return wanted && fiDebugAlog.is_open();
}

}  // namespace dv
