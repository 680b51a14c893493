// Dates through a template. The order of the parts is that of SET DATE; the template decides the width of the year.
#include "builtins/picture/say.h"
#include "core/date/date.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr int kShortYear = 2;
constexpr int kLongYear = 4;

bool is_placeholder(char c) { return is_one_of(c, "#9N") || c == kMaskDay || c == kMaskMonth || c == kMaskYear; }

bool format_is_valid() { return vgsParseDateFormat(settings.date_format) == DateFormatCheck::valid; }

// The mask code of each digit of the SET DATE format.
std::string format_codes() {
  std::string codes;
  for (char part : upper_case(settings.date_format)) {
    if (is_one_of(part, "DMY")) codes += part == 'D' ? kMaskDay : part == 'M' ? kMaskMonth : kMaskYear;
  }
  return codes;
}

int year_digits(std::string_view codes) { return std::ranges::count(codes, kMaskYear); }

// Answers the text, and turns the template into mask codes.
std::string lay_out(int32_t date, std::string& pattern) {
  const std::string codes = format_codes();
  size_t next = 0;
  for (char& c : pattern) {
    if (is_placeholder(c)) c = next < codes.size() ? codes[next++] : char{kMaskYear};
  }

  std::string text = vgsDate2Str(date);
  for (size_t i = 0; i < pattern.size() && i < text.size(); ++i) {
    if (is_placeholder(pattern[i])) {
      text.erase(i, text.find_first_of("0123456789 ", i) - i);
    } else if (!is_mask_code(pattern[i])) {
      text[i] = std::exchange(pattern[i], kMaskDateLiteral);
    }
  }
  text.resize(pattern.size(), ' ');
  return text;
}

// The same under the SET CENTURY that gives the year `width` digits.
std::string lay_out_with_year(int32_t date, std::string& pattern, int width) {
  const ScopeExit analyse_again([] { vgsParseDateFormat(settings.date_format); });
  const ScopedValue keep_format(settings.date_format, settings.date_format);
  const ScopedValue keep_century(flags.century, flags.century);
  vgsSetCentury(width == kLongYear);
  if (year_digits(pattern) != width && format_is_valid()) pattern = vgsDateFmtMask();
  return lay_out(date, pattern);
}

void restore_separators(std::string& text, std::string_view mask, std::string_view as_given) {
  constexpr std::string_view kSeparators = ".-/";
  for (size_t i = 0; i < std::min(text.size(), as_given.size()); ++i) {
    if (mask[i] == kMaskDateLiteral && is_one_of(as_given[i], kSeparators) && is_one_of(text[i], kSeparators)) {
      text[i] = as_given[i];
    }
  }
}

}  // namespace

SayResult dvi_say_date(Value value, std::string& pattern, std::string& text) {
  const std::string as_given = pattern;
  if (!format_is_valid()) pattern = flags.century ? "##/##/####" : "##/##/##";
  if (pattern.empty()) pattern = vgsDateFmtMask();

  text = lay_out(value.day(), pattern);
  const int width = year_digits(pattern) < kLongYear ? kShortYear : kLongYear;
  if (year_digits(pattern) != width || year_digits(format_codes()) != width) {
    text = lay_out_with_year(value.day(), pattern, width);
    restore_separators(text, pattern, as_given);
  }
  while (year_digits(pattern) > width) pattern[pattern.rfind(kMaskYear)] = kMaskFixed;
  return SayResult::formatted;
}

}  // namespace dv
