#include <algorithm>
#include <array>
#include <climits>

#include "core/date/date.h"
#include "core/settings.h"

namespace dv {
namespace {

constexpr int kMonths = 12;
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
  // Counted from 1 March of the year 0, so that a leap day ends its year: a cycle of 400 years, then the year in it,
  // then the month, each by a division, where a month from March on has 153 days in every five. Unsigned, as nothing
  // is negative, so that each division by a constant is a multiplication.
  constexpr uint32_t kFromMarchOfYear0 = 305;  // day 1 is the 306th from it
  constexpr uint32_t kDaysIn4Years = 1460, kDaysIn100Years = 36524, kDaysInYear = 365, kDaysInCycle = kDaysIn400Years;
  constexpr uint32_t kDaysIn5Months = 153, kMarch = 3;
  const uint32_t days = static_cast<uint32_t>(date) + kFromMarchOfYear0;
  const uint32_t cycle = days / kDaysInCycle;
  const uint32_t in_cycle = days % kDaysInCycle;
  const uint32_t year_of_cycle =
      (in_cycle - in_cycle / kDaysIn4Years + in_cycle / kDaysIn100Years - in_cycle / (kDaysInCycle - 1)) / kDaysInYear;
  const uint32_t day_of_year = in_cycle - (kDaysInYear * year_of_cycle + year_of_cycle / 4 - year_of_cycle / 100);
  const uint32_t months_from_march = (5 * day_of_year + 2) / kDaysIn5Months;
  const uint32_t day = day_of_year - (kDaysIn5Months * months_from_march + 2) / 5 + 1;
  const uint32_t month =
      months_from_march < kMonths - 2 ? months_from_march + kMarch : months_from_march + kMarch - kMonths;
  const uint32_t year = cycle * 400 + year_of_cycle + (month < kMarch ? 1 : 0);
  return {static_cast<int>(day), static_cast<int>(month), static_cast<int>(year)};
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
