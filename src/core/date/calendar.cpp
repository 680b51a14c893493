#include <algorithm>
#include <array>
#include <climits>

#include "core/date/date.h"
#include "core/settings.h"

namespace dv {
namespace {

constexpr int kMonths = 12;
constexpr int kShortestMonth = 28;  // days
constexpr int kDaysIn400Years = 146097;
constexpr std::array<int, kMonths + 1> kDaysBeforeMonth = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int64_t days_before_year(int year) {
  const int64_t past = year - 1;
  return 365 * past + past / 4 - past / 100 + past / 400;
}

// Month 13 gives the length of the year.
int days_before_month(int month, bool leap_year) {
  return kDaysBeforeMonth[month - 1] + (month > 2 && leap_year ? 1 : 0);
}

}  // namespace

int32_t vgsDMY2Date(int day, int month, int year) {
  if (month < 1 || month > kMonths || year < 1 || day < 1) return 0;
  const bool leap_year = is_leap_year(year);
  if (day > days_before_month(month + 1, leap_year) - days_before_month(month, leap_year)) return 0;
  const int64_t date = days_before_year(year) + days_before_month(month, leap_year) + day;
  return date <= INT32_MAX ? static_cast<int32_t>(date) : 0;
}

DMY vgsDate2DMY(int32_t date) {
  if (date <= 0) return {};
  // The mean length of a year gives an estimate that is never too early and at most two years late.
  int year = static_cast<int>(int64_t{date} * 400 / kDaysIn400Years) + 2;
  while (days_before_year(year) >= date) --year;
  const int day_of_year = static_cast<int>(date - days_before_year(year));
  const bool leap_year = is_leap_year(year);
  // No month is shorter, so this is never too early either, and at most one month late.
  int month = std::min(day_of_year / kShortestMonth + 1, kMonths);
  while (days_before_month(month, leap_year) >= day_of_year) --month;
  return {day_of_year - days_before_month(month, leap_year), month, year};
}

bool vgsDateValid(int32_t date) {
  const auto [day, month, year] = vgsDate2DMY(date);
  return vgsDMY2Date(day, month, year) != 0;
}

int vgsDate2DMYY(int32_t date, DMY& parts) {
  parts = vgsDate2DMY(date);
  const int century = parts.year / 100;
  parts.year %= 100;
  return century;
}

int vgsEpochYear(int year) {
  if (year < 0) return 0;
  if (year >= 100) return year;
  const int pivot = settings.epoch % 100;
  const int64_t full_year = int64_t{settings.epoch} - pivot + year + (year < pivot ? 100 : 0);
  return static_cast<int>(std::min<int64_t>(full_year, INT_MAX));
}

}  // namespace dv
