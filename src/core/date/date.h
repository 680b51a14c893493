// Dates are day numbers of the proleptic Gregorian calendar: 1 January of the year 1 is day 1, and 0 is the empty date.
// `vgsDate2Str(day)` is a date in the SET DATE format, `vgsDate2Dtos(day)` is "YYYYMMDD".
// No conversion raises an error: what is no date gives the empty date or an empty text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dv {

// The longest text of a date, and so of a date format.
inline constexpr size_t kDateTextLength = 10;

// A date in parts; all 0 for the empty date.
struct DMY {
  int day = 0;
  int month = 0;
  int year = 0;

  bool operator==(const DMY&) const = default;
};

// ---- The calendar ----

DMY vgsDate2DMY(int32_t date);
int32_t vgsDMY2Date(int day, int month, int year);
bool vgsDateValid(int32_t date);

// Fills `parts` with a year of two digits and answers the century (20 for 2014).
int vgsDate2DMYY(int32_t date, DMY& parts);

// Completes a year below 100 by SET EPOCH. A negative year gives 0.
int vgsEpochYear(int year);

// Today by the local clock.
int vgs_curyear();
int vgs_curmonth();
int vgs_curday();

// ---- Texts ----

// In the SET DATE format. The empty date shows blanks between the separators.
int32_t vgsStr2Date(std::string_view text);
std::string vgsDate2Str(int32_t date);
std::string vgsDMY2Str(int day, int month, int year);

// "YYYYMMDD", as tables and index keys hold it. The empty date is eight blanks.
inline constexpr size_t kDtosLength = 8;
using DtosDigits = std::array<char, kDtosLength>;
int32_t vgsDtos2Date(std::string_view text);
std::string vgsDate2Dtos(int32_t date);
// The same characters in an array of their own, as a write into a record copies them.
DtosDigits dtos_digits(int32_t date);

std::string vgsDate2DDMMYYYY(int32_t date);

// "05-Mar-2014".
std::string vgsDate2Text(int day, int month, int year);

// ---- Date formats ----

enum class DateFormatCheck {
  valid = 0,
  stray_characters = 1,  // usable: day, month and year are there
  incomplete = 2,        // usable: well formed, but a part is missing
  unusable = 3,
};

// Analyses a format for SET DATE; the year gets two or four digits by SET CENTURY.
DateFormatCheck vgsParseDateFormat(std::string_view format);

// The results of the last analysis: "dd.mm.yy", "DMY" and "##.##.##". Before the first, those of "mm/dd/yy".
const std::string& vgsDateFmtPicture();
const std::string& vgsDateFmtOrder();
const std::string& vgsDateFmtMask();

// SET CENTURY: widens or narrows the year of the SET DATE format. Answers the old state.
bool vgsSetCentury(bool on);

}  // namespace dv
