#include "core/trace/trace.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/frame/frame.h"
#include "core/text/text.h"
#include "core/trace/callstack.h"
#include "core/util/format.h"
#include "core/value/lifetime.h"
#include "platform/clock.h"
#include "platform/stream.h"
#include "platform/system.h"

namespace dv {
namespace {

int trace_depth = 0;  // of the traced built-ins under way

// One `mark` for each calling procedure, then one star for each traced built-in.
std::string indentation(char mark) {
  return std::string(std::max(vgs_call_depth - 1, 0), mark) + std::string(trace_depth, '*');
}

// "NAME/LINE". Empty when there is no caller at that level.
std::string place_at_level(int level) {
  const proc_frame* frame = frame_at_level(level);
  if (!frame || (level > 0 && frame->procedure_name[0] == '\0')) return {};
  return format("%s/%d", upper_case(frame->procedure_name).c_str(), frame->line);
}

}  // namespace

void trace(const char* pattern, ...) {
  const ScopedValue keep_errno(errno, errno);  // a trace must not change what its caller reports next
  std::va_list arguments;
  va_start(arguments, pattern);
  std::vfprintf(stderr, pattern, arguments);
  va_end(arguments);
  std::fflush(stderr);
}

const char* vgs_timestamp(Stamp which) {
  static char stamp[96];
  const platform::LocalTime now = platform::local_time();
  const int date_length = std::snprintf(stamp, sizeof stamp, "%02d-%02d-%02d ", now.day, now.month, now.year % 1000);
  char* time = stamp + date_length;
  std::snprintf(time, sizeof stamp - date_length, "%02d:%02d:%02d.%03d", now.hour, now.minute, now.second,
                now.millisecond);
  return which == Stamp::time ? time : stamp;
}

const char* vgs_timestr() { return vgs_timestamp(Stamp::time); }

double vgs_daysecs() { return platform::local_time().seconds_since_midnight(); }

void vgs_traceEnter(const char* name) {
  if (!kTraceCallTree.on()) return;
  ++trace_depth;
  if (!name || !*name || !(kTraceCalls | kTraceArguments).on()) return;
  const std::string stack = kTraceCalls.on() ? "" : format(" %s", vgsCallstack());
  trace("%s %s()%s %s%s\n", indentation('+').c_str(), name, kTraceReturns.on() ? "+" : "", vgs_timestr(),
        stack.c_str());
}

void vgs_traceLeave(const char* name) {
  if (!kTraceCallTree.on()) return;
  DV_TRACE(kTraceReturns, "%s %s()%s %s\n", indentation('-').c_str(), name ? name : "",
           (kTraceCalls | kTraceArguments).on() ? "-" : "", vgs_timestr());
  trace_depth = std::max(trace_depth - 1, 0);
}

void vgs_proflog(const char* text) {
  static auto& log = *new platform::Stream;  // stays open for the exit handlers
  if (!log.is_open()) {
    const std::string name = format("%d.proflog", platform::process_id());
    auto opened = platform::Stream::open(name, platform::StreamMode::append);
    if (!opened) return trace("\n--cannot open file %s --\n", name.c_str());
    log = std::move(*opened);
  }
  const std::string caller = place_at_level(1);
  std::fprintf(log.c_stream(), "%s (%s%s%s): %s\n", vgs_timestr(), caller.c_str(), caller.empty() ? "" : " -> ",
               place_at_level(0).c_str(), text);
  std::fflush(log.c_stream());
}

}  // namespace dv
