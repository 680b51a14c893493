#include "io/console/standard_input.h"

#include "core/frame/statement_hook.h"
#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/startup/signals.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace dv {
namespace {

using platform::Readiness;

constexpr int kPollMs = 100;

int time_left(int64_t deadline_ms) {
  return static_cast<int>(std::max<int64_t>(0, deadline_ms - platform::steady_ms()));
}

// The terminal's modes are changed only during the wait, so that a break is served under the usual ones. During an end
// that a signal asked for, the input is over at once, so that no EXIT procedure can hold that end up.
std::optional<unsigned char> read_within(int timeout_ms, bool single_key) {
  const int64_t deadline = platform::steady_ms() + timeout_ms;
  for (;;) {
    serve_pending_signal();
    if (end_takes_keys()) {
      input_ended = true;
      return std::nullopt;
    }
    std::optional<platform::SingleKeyInput> keys;
    if (single_key) keys.emplace();
    const Readiness state =
        platform::wait_for_input(platform::kStandardInput, timeout_ms < 0 ? platform::kForever : time_left(deadline));
    if (state == Readiness::timed_out) return std::nullopt;
    if (state == Readiness::interrupted) continue;
    const auto byte = platform::read_byte(platform::kStandardInput);
    input_ended = !byte;
    return byte;
  }
}

}  // namespace

std::optional<std::string> read_input_line(size_t most) {
  std::string line;
  while (line.size() < most && !line.ends_with('\n')) {
    const auto byte = read_within(platform::kForever, false);
    if (!byte) break;
    line += static_cast<char>(*byte);
  }
  if (line.empty()) return std::nullopt;
  input_ended = false;
  for (const char line_end : {'\n', '\r'}) {
    if (line.ends_with(line_end)) line.pop_back();
  }
  return line;
}

std::optional<unsigned char> read_input_key(int timeout_ms) { return read_within(timeout_ms, true); }

// INSTDCHAR([nSeconds], [lEcho]): one key, or "". 0 seconds is no limit.
DV_BUILTIN(instdchar) {
  constexpr double kMostPolls = INT32_MAX / kPollMs;
  const int polls = args.is_numeric(0) ? static_cast<int>(std::clamp(args.number(0) * 10 + 0.51, -1.0, kMostPolls)) : 1;
  const bool echo = args.logical_or(1, false);
  const char key =
      static_cast<char>(read_input_key(polls == 0 ? platform::kForever : std::max(1, polls) * kPollMs).value_or(0));
  if (key == '\0') return vgs_empty_str;
  if (echo) write_output({&key, 1});
  return std::string(1, key);
}

// INSTDSTRING([nMostBytes]): one line, or "".
DV_BUILTIN(instdstring) { return read_input_line(std::max<int>(kInputLineSize, args.integer_or(0, 0))).value_or(""); }

}  // namespace dv
