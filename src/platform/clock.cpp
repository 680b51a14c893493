#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace dv::platform {

using std::chrono::duration;
using std::chrono::duration_cast;
using std::chrono::steady_clock;

LocalTime local_time() {
  const auto now = duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  LocalTime time = local_time(now.count() / 1000);
  time.millisecond = static_cast<int>(now.count() % 1000);
  return time;
}

LocalTime local_time(std::int64_t unix_seconds) {
  constexpr int kTmBaseYear = 1900;
  const std::time_t moment = unix_seconds;
  std::tm parts{};
  if (::localtime_r(&moment, &parts) == nullptr) return {};
  return {parts.tm_year + kTmBaseYear, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

std::int64_t steady_ms() {
  return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double steady_seconds() { return duration<double>(steady_clock::now().time_since_epoch()).count(); }

double cpu_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void sleep_ms(std::int64_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace dv::platform
