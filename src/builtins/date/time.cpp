// The time of day.
#include <ctime>

#include "core/runtime.h"
#include "platform/clock.h"

namespace dv {
namespace {

enum class TimeForm { milliseconds = 1, day_first, year_first, month_first, capital_am_pm, small_am_pm };

constexpr int kNoon = 12;

std::string clock_text(int hour, const platform::LocalTime& now) {
  return format("%02d:%02d:%02d", hour, now.minute, now.second);
}

std::string time_text(TimeForm form, const platform::LocalTime& now) {
  const auto precise = [&] { return clock_text(now.hour, now) + format(".%03d", now.millisecond); };
  const auto dated = [&](int first, int second, int third, char separator) {
    return format("%02d%c%02d%c%02d ", first, separator, second, separator, third) + precise();
  };
  const auto twelve_hour = [&](const char* morning, const char* afternoon) {
    return clock_text((now.hour + kNoon - 1) % kNoon + 1, now) + ' ' + (now.hour < kNoon ? morning : afternoon);
  };
  const int year = now.year % 100;
  switch (form) {
    case TimeForm::milliseconds: return precise();
    case TimeForm::day_first: return dated(now.day, now.month, year, '-');
    case TimeForm::year_first: return dated(year, now.month, now.day, '-');
    case TimeForm::month_first: return dated(now.month, now.day, year, '/');
    case TimeForm::capital_am_pm: return twelve_hour("AM", "PM");
    case TimeForm::small_am_pm: return twelve_hour("a.m.", "p.m.");
  }
  return clock_text(now.hour, now);
}

}  // namespace

// SECONDS([lSinceMidnight]): since local midnight; for .F. or 0, whole seconds since 1970.
DV_PURE_BUILTIN(seconds) { return args.truth_or(0, true) ? vgs_daysecs() : static_cast<double>(std::time(nullptr)); }

// TIME([nForm])
DV_PURE_BUILTIN(time) { return time_text(static_cast<TimeForm>(args.integer_or(0, 0)), platform::local_time()); }

}  // namespace dv
