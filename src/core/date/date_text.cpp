#include <algorithm>
#include <array>
#include <optional>

#include "core/date/date.h"
#include "core/settings.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr int32_t kLastDate = 3652059;  // 31 December 9999
constexpr std::array<std::string_view, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "00" to "99", the parts of a date's digits.
constexpr auto kTwoDigits = [] {
  constexpr int kBase = 10;
  std::array<std::array<char, 2>, kBase * kBase> pairs{};
  for (int n = 0; n < kBase * kBase; ++n)
    pairs[n] = {static_cast<char>('0' + n / kBase), static_cast<char>('0' + n % kBase)};
  return pairs;
}();

std::string_view current_format() { return std::string_view(settings.date_format).substr(0, kDateTextLength); }

std::string padded(int number, size_t width, char fill = '0') {
  const std::string digits = std::to_string(number);
  return std::string(width - std::min(width, digits.size()), fill) + digits;
}

// Replaces the first run of `letters` in `text` by as many of the number's last digits.
void fill_in(std::string& text, std::string_view letters, int number) {
  const size_t start = text.find_first_of(letters);
  if (start == std::string::npos) return;
  const size_t width = std::min(text.find_first_not_of(letters, start), text.size()) - start;
  const std::string digits = padded(number, width);
  text.replace(start, width, digits, digits.size() - width);
}

int take_number(std::string_view& text, int max_digits) {
  size_t used = 0;
  const int number = vgs_atoin(text, max_digits, &used);
  text.remove_prefix(used);
  return number;
}

}  // namespace

int32_t vgsStr2Date(std::string_view text) {
  const auto tokens = split_words(text, "/.- ");
  auto token = tokens.begin();
  int day = 0;
  int month = 0;
  std::optional<int> year;
  for (char letter : lower_case(current_format())) {
    if (token == tokens.end()) break;
    if (letter == 'd' && day == 0) day = vgs_atoin(*token++, 2);
    if (letter == 'm' && month == 0) month = vgs_atoin(*token++, 2);
    if (letter == 'y' && !year) year = vgs_atoin(*token++, 4);
  }
  return vgsDMY2Date(day, month, vgsEpochYear(year.value_or(0)));
}

std::string vgsDMY2Str(int day, int month, int year) {
  std::string text(current_format());
  fill_in(text, "dD", day);
  fill_in(text, "mM", month);
  fill_in(text, "yY", year);
  if (day == 0 && month == 0 && year == 0) std::ranges::replace(text, '0', ' ');
  return text;
}

std::string vgsDate2Str(int32_t date) {
  const auto [day, month, year] = vgsDate2DMY(date);
  return vgsDMY2Str(day, month, year);
}

int32_t vgsDtos2Date(std::string_view text) {
  // As every table has it.
  if (text.size() == kDtosLength && std::ranges::all_of(text, [](char c) { return is_ascii_digit(c); })) {
    const auto two_digits = [text](size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    return vgsDMY2Date(two_digits(6), two_digits(4), two_digits(0) * 100 + two_digits(2));
  }
  const int year = take_number(text, 4);
  const int month = take_number(text, 2);
  return vgsDMY2Date(take_number(text, 2), month, year);
}

DtosDigits dtos_digits(int32_t date) {
  DtosDigits digits;
  if (date < 1 || date > kLastDate) {
    digits.fill(' ');
    return digits;
  }
  const auto [day, month, year] = vgsDate2DMY(date);
  const auto put_two_digits = [&digits](size_t at, int number) {
    std::copy_n(kTwoDigits[static_cast<size_t>(number)].data(), 2, digits.data() + at);
  };
  put_two_digits(0, year / 100);
  put_two_digits(2, year % 100);
  put_two_digits(4, month);
  put_two_digits(6, day);
  return digits;
}

std::string vgsDate2Dtos(int32_t date) {
  const DtosDigits digits = dtos_digits(date);
  return {digits.data(), digits.size()};
}

std::string vgsDate2DDMMYYYY(int32_t date) {
  const auto [day, month, year] = vgsDate2DMY(date);
  return padded(day, 2) + padded(month, 2) + padded(year, 4);
}

std::string vgsDate2Text(int day, int month, int year) {
  if (day < 1 || day > 31 || month < 1 || month > 12) return {};
  return padded(day, 2) + '-' + std::string(kMonthAbbreviations[month - 1]) + '-' + padded(year, 4, ' ');
}

}  // namespace dv
