// The settings of the table engine, the statement hook and the traces.
#include <algorithm>
#include <climits>

#include "builtins/settings/request.h"
#include "core/file/sharing.h"
#include "core/frame/statement_hook.h"
#include "core/value/switches.h"

namespace dv {
namespace {

constexpr double kMillisecondsPerSecond = 1000;
constexpr double kLongestLockWait = 600;
constexpr double kClockIntervalLimit = 3600;
constexpr int kShortestClockIntervalMs = 2;
constexpr int kTraceSelectors[] = {1, 2, 4, 5, 6};
constexpr int kTraceSelectorShift = 28;

Value set_auto_lock(const SetRequest& request) {
  if (request.state) return vgsSetAutoLock(*request.state ? vgsGetAutoLockDefault() : kAutoLockOff);
  return request.integer ? vgsSetAutoLock(*request.integer) : vgsGetAutoLock();
}

template <int (*get)(), int (*set)(int)>
Value set_switch(const SetRequest& request) {
  return (request.state ? set(*request.state) : get()) != 0;
}

Value set_db_iso(const SetRequest& request) {
  const bool old = flags.dbread_iso && flags.dbwrite_iso;
  if (request.state) flags.dbread_iso = flags.dbwrite_iso = *request.state;
  return old;
}

// Committing each append brings committing at each unlock with it, which then stays on by itself.
Value set_commit_append(const SetRequest& request) {
  if (request.state == true) flags.auto_commit = true;
  return exchange_if_given(flags.commit_append, request.state);
}

Value set_lock_wait(const SetRequest& request) {
  const bool acceptable = request.number >= 0.0 && request.number <= kLongestLockWait;
  return acceptable ? std::exchange(settings.lock_wait_seconds, *request.number) : settings.lock_wait_seconds;
}

int to_milliseconds(double seconds) {
  return seconds > 0 ? static_cast<int>(std::min<double>(seconds * kMillisecondsPerSecond + 0.5, INT_MAX)) : 0;
}

Value set_clock_interval(const SetRequest& request) {
  const double old = event_timing.clock_interval_ms / kMillisecondsPerSecond;
  if (request.number && *request.number < kClockIntervalLimit) {
    event_timing.clock_interval_ms = std::max(to_milliseconds(*request.number), kShortestClockIntervalMs);
  }
  return old;
}

int event_wait_ms() {
  return event_timing.event_wait_ms > 0 ? event_timing.event_wait_ms : event_timing.default_wait_ms;
}

Value set_event_interval(const SetRequest& request) {
  const double old = event_wait_ms() / kMillisecondsPerSecond;
  if (request.number) event_timing.event_wait_ms = to_milliseconds(*request.number);
  return old;
}

Value set_event_mode(const SetRequest& request) {
  const EventMode old = vgsEventProcesType;
  const auto mode = static_cast<EventMode>(request.integer.value_or(0));
  if (mode < EventMode::no_timer || mode > EventMode::event_timer) return old;
  vgsEventProcesType = mode;
  if (event_timer_routine) {
    const bool armed = mode == EventMode::event_timer;
    event_timer_routine(armed ? event_timing.clock_interval_ms : 0, armed ? event_wait_ms() : 0);
  }
  return old;
}

Value set_trace_selector(const SetRequest& request) {
  if (!request.integer) return settings.trace_selector;
  const int selector = std::ranges::count(kTraceSelectors, *request.integer) > 0 ? *request.integer : 0;
  DvDebugMask = (DvDebugMask & ~kTraceCallTree.first) | selector << kTraceSelectorShift;
  return std::exchange(settings.trace_selector, selector);
}

constexpr WorkerEntry kWorkers[] = {
    {Set::auto_lock, set_auto_lock},
    {Set::multi_user, set_switch<vgsGetMultiUser, vgsSetMultiUser>},
    {Set::compress, set_switch<sw_comprs_get, sw_comprs_set>},
    {Set::db_iso, set_db_iso},
    {Set::commit_append, set_commit_append},
    {Set::lock_wait_seconds, set_lock_wait},
    {Set::clock_interval, set_clock_interval},
    {Set::event_interval, set_event_interval},
    {Set::event_mode, set_event_mode},
    {Set::trace_selector, set_trace_selector},
};

}  // namespace

std::span<const WorkerEntry> runtime_workers() { return kWorkers; }

}  // namespace dv
