// Pausing, and the switches of the running process.
#include <algorithm>

#include "core/frame/statement_hook.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/quit.h"
#include "core/variable/declarations.h"
#include "platform/clock.h"

namespace dv {
namespace {

constexpr int64_t kSecondMs = 1000;
constexpr int kNoticeableMs = 100;
constexpr int kLongestQuitWait = 60;

// In slices, so that the break key need not wait for the end of a long pause.
void pause_for(int64_t milliseconds) {
  const int64_t end = platform::steady_ms() + milliseconds;
  for (int64_t left = milliseconds; left > 0; left = end - platform::steady_ms()) {
    platform::sleep_ms(std::min<int64_t>(left, kNoticeableMs));
    serve_pending_signal();
  }
}

}  // namespace

// SLEEP([nSeconds]): pauses, for at least one second.
DV_BUILTIN(sleep) {
  const int seconds = std::max(args.integer_or(0, 1), 1);
  vgs_process_events_ms(0);
  pause_for(seconds * kSecondMs);
  return {};
}

// SLEEPMS([nMilliseconds]): pauses, by default for one second.
DV_BUILTIN(sleepms) {
  const int asked = args.integer_or(0, 0);
  const int64_t milliseconds = asked > 0 ? asked : kSecondMs;
  if (milliseconds > kNoticeableMs) vgs_process_events_ms(0);
  pause_for(milliseconds);
  return {};
}

// PROCESSEVENTS([nMicroseconds]): lets the GUI work. A short time means only what is pending.
DV_BUILTIN(processevents) {
  const int milliseconds = truncate_to_int(args.number_or(0, 0) / 1000);
  vgs_process_events_ms(milliseconds < kNoticeableMs ? 0 : milliseconds);
  return {};
}

// SETCANCEL([lOn]): whether the interrupt key could end the program before the call.
DV_BUILTIN(setcancel) { return std::exchange(flags.cancel, args.truth_or(0, flags.cancel)); }

// _WAITONQUIT([nSeconds]): the wait at the end of the program before the call.
DV_BUILTIN(_waitonquit) {
  const int before = quit_wait_seconds;
  if (const int seconds = args.integer_or(0, 0); seconds >= 1 && seconds <= kLongestQuitWait)
    quit_wait_seconds = seconds;
  return before;
}

// __MCLEAR(): CLEAR MEMORY.
DV_BUILTIN(__mclear) {
  vgs_release_level(Release::everything);
  return {};
}

}  // namespace dv
