#include "core/date/date.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/settings.h"

namespace dv {
namespace {

// Every day from the first of year 1 to the last of 9999, in parts, back again, and as its digits.
TEST(Date, AgreesWithTheStandardCalendar) {
  using namespace std::chrono;
  constexpr int32_t kLastDay = 3652059;
  for (int32_t date = 1; date <= kLastDay; ++date) {
    const year_month_day expected = sys_days(year(1) / 1 / 1) + days(date - 1);
    const DMY parts = vgsDate2DMY(date);
    ASSERT_EQ(year(parts.year) / parts.month / parts.day, expected) << date;
    ASSERT_EQ(vgsDMY2Date(parts.day, parts.month, parts.year), date);
    const auto year_number = static_cast<unsigned>(static_cast<int>(expected.year()));
    DtosDigits expected_digits;
    char* next = expected_digits.data();
    for (const unsigned two_digits : {year_number / 100, year_number % 100, static_cast<unsigned>(expected.month()),
                                      static_cast<unsigned>(expected.day())}) {
      *next++ = static_cast<char>('0' + two_digits / 10);
      *next++ = static_cast<char>('0' + two_digits % 10);
    }
    ASSERT_EQ(dtos_digits(date), expected_digits) << date;
  }
}

// Beyond the last day of 9999 the parts go on, while the digits are blanks; the empty date and those before it have
// neither.
TEST(Date, CountsOnBeyondTheYear9999) {
  for (const int32_t date : {3652060, 3652425, 123456789, INT32_MAX - 1}) {
    const DMY parts = vgsDate2DMY(date);
    EXPECT_EQ(vgsDMY2Date(parts.day, parts.month, parts.year), date);
    EXPECT_EQ(vgsDate2Dtos(date), "        ");
  }
  EXPECT_EQ(vgsDate2DMY(INT32_MAX), (DMY{11, 7, 5879611}));
  for (const int32_t date : {0, -1, INT32_MIN}) {
    EXPECT_EQ(vgsDate2DMY(date), DMY{});
    EXPECT_EQ(vgsDate2Dtos(date), "        ");
  }
}

TEST(Date, RefusesDaysThatDoNotExist) {
  EXPECT_EQ(vgsDMY2Date(29, 2, 1900), 0);
  EXPECT_EQ(vgsDMY2Date(29, 2, 2000), 730179);
  EXPECT_EQ(vgsDMY2Date(1, 13, 2000), 0);
  EXPECT_EQ(vgsDMY2Date(1, 1, INT32_MAX), 0);
  EXPECT_FALSE(vgsDateValid(0));
  EXPECT_FALSE(vgsDateValid(-5));
}

TEST(Date, ReadsTextByFormatAndEpoch) {
  EXPECT_EQ(vgsDate2Dtos(vgsStr2Date("3-11")), "20000311");
  settings.date_format = "dd.mm.yyyy";
  EXPECT_EQ(vgsDate2Dtos(vgsStr2Date(" 11.03.50")), "20500311");
  EXPECT_EQ(vgsDate2Dtos(vgsStr2Date("11.3.51")), "19510311");
  EXPECT_EQ(vgsDate2Dtos(vgsStr2Date("31.02.2014")), "        ");
}

TEST(Date, TheStoredFormNeverShowsAnotherDate) {
  const int32_t last = vgsDMY2Date(31, 12, 9999);
  EXPECT_EQ(vgsDate2Dtos(last), "99991231");
  EXPECT_EQ(vgsDate2Dtos(last + 400), "        ");
  EXPECT_EQ(vgsDate2Dtos(-5), "        ");
}

TEST(Date, WritesText) {
  const int32_t date = vgsDtos2Date("20140311");
  EXPECT_EQ(vgsDate2Str(date), "03/11/14");
  EXPECT_EQ(vgsDate2Str(0), "  /  /  ");
  settings.date_format = "d.m.y";
  EXPECT_EQ(vgsDate2Str(date), "1.3.4");
  EXPECT_EQ(vgsDate2DDMMYYYY(date), "11032014");
  EXPECT_EQ(vgsDate2Text(5, 3, 2014), "05-Mar-2014");
  EXPECT_EQ(vgsDate2Text(5, 13, 2014), "");
}

TEST(Date, AnalysesFormats) {
  EXPECT_EQ(vgsParseDateFormat("dd/yy"), DateFormatCheck::incomplete);
  EXPECT_EQ(vgsParseDateFormat("dd/mm/yy x"), DateFormatCheck::stray_characters);
  EXPECT_EQ(vgsParseDateFormat("dx"), DateFormatCheck::unusable);
  EXPECT_EQ(vgsParseDateFormat("dd/mm/yyyy"), DateFormatCheck::valid);
  EXPECT_EQ(vgsDateFmtPicture(), "dd/mm/yy");
  EXPECT_EQ(vgsDateFmtOrder(), "DMY");
  EXPECT_EQ(vgsDateFmtMask(), "##/##/##");
}

TEST(Date, CenturyResizesFormatAndMask) {
  EXPECT_FALSE(vgsSetCentury(true));
  EXPECT_EQ(settings.date_format, "mm/dd/yyyy");
  EXPECT_EQ(vgsDateFmtMask(), "##/##/####");
  EXPECT_TRUE(vgsSetCentury(false));
  EXPECT_EQ(settings.date_format, "mm/dd/yy");
}

}  // namespace
}  // namespace dv
