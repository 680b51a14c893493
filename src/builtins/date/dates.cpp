// Dates, their parts and their texts.
#include <optional>

#include "core/date/date.h"
#include "core/language/language.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "platform/clock.h"

namespace dv {
namespace {

constexpr int kDaysInWeek = 7;
constexpr size_t kMaxDateText = 63;
constexpr int kMonthWidth = 2;
constexpr int kYearWidth = 4;

// From one reading of the clock, so that midnight cannot fall between the parts.
int32_t today() {
  const platform::LocalTime now = platform::local_time();
  return vgsDMY2Date(now.day, now.month, now.year);
}

// 0 is Sunday.
int weekday(int32_t date) { return (date % kDaysInWeek + kDaysInWeek) % kDaysInWeek; }

const Language& naming_language() { return current_language() ? *current_language() : default_language(); }

std::optional<int32_t> date_or_today(Value argument, const char* function) {
  if (argument.is_nil()) return today();
  if (argument.is_date()) return argument.day();
  vgs_rte(Err::developer_warning, format("%s(): wrong argument", function));
  return std::nullopt;
}

Value date_part(Value argument, const char* function, int DMY::*part, int width) {
  const auto date = date_or_today(argument, function);
  if (!date) return vgs_zero;
  DVvar* number = cre_tmpint(vgsDate2DMY(*date).*part);
  number->len = width;
  return number;
}

}  // namespace

// DATE(): today.
DV_PURE_BUILTIN(date) { return make_date(today()); }

// CTOD(cDate): from the SET DATE format; the empty date when it is none.
DV_PURE_BUILTIN(ctod) {
  if (!args.is_text(0)) return vgs_empty_date;
  return make_date(vgsStr2Date(trimmed(until_nul(args.text(0).substr(0, kMaxDateText)))));
}

// DTOC(dDate): in the SET DATE format.
DV_PURE_BUILTIN(dtoc) {
  if (args[0].is_date()) return vgsDate2Str(args[0].day());
  vgs_rte(Err::argument_type, "DTOC: wrong argument");
  return vgs_empty_str;
}

// DTOS(dDate): "YYYYMMDD", or eight blanks.
DV_PURE_BUILTIN(dtos) {
  const int32_t date = args[0].day();
  if (args.has(0) && !args[0].is_date()) vgs_rte(Err::argument_type, "DTOS: wrong argument");
  return vgsDate2Dtos(date);
}

// DOW(dDate): 1 for Sunday to 7 for Saturday.
DV_PURE_BUILTIN(dow) {
  if (args.count() != 1 || args[0].day() == 0) return vgs_zero;
  return weekday(args[0].day()) + 1;
}

// CDOW([dDate]): the name of the day.
DV_PURE_BUILTIN(cdow) {
  const int32_t date = date_or_today(args[0], "CDOW").value_or(0);
  if (date == 0) return vgs_empty_str;
  return naming_language().day_names[weekday(date)];
}

// CMONTH([dDate]): the name of the month.
DV_PURE_BUILTIN(cmonth) {
  const int month = vgsDate2DMY(date_or_today(args[0], "CMONTH").value_or(0)).month;
  if (month < 1) return vgs_empty_str;
  return naming_language().month_names[month - 1];
}

// MONTH([dDate])
DV_PURE_BUILTIN(month) { return date_part(args[0], "MONTH", &DMY::month, kMonthWidth); }

// YEAR([dDate])
DV_PURE_BUILTIN(year) { return date_part(args[0], "YEAR", &DMY::year, kYearWidth); }

}  // namespace dv
