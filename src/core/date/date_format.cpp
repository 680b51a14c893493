#include <algorithm>
#include <utility>

#include "core/date/date.h"
#include "core/settings.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr size_t kExaminedLength = 15;
constexpr size_t kPartCount = 3;
constexpr std::string_view kYearLetters = "yY";

struct Analysis {
  std::string picture;
  std::string order;
  std::string mask;
  bool stray = false;

  void add_separator(char separator) {
    picture += separator;
    mask += separator;
  }

  void add_part(std::string_view letters) {
    picture += letters;
    order += ascii_upper(letters.front());
    mask.append(letters.size(), '#');
  }

  // Takes the separator or part at the front of `format` and answers what is left.
  std::string_view take(std::string_view format) {
    const char first = format.front();
    const char kind = ascii_upper(first);
    if (kind != 'D' && kind != 'M' && kind != 'Y') {
      const bool separator = first == '-' || first == '.' || first == '/' || first == ' ';
      add_separator(separator ? first : '/');
      stray |= !separator;
      return format.substr(1);
    }
    if (format.size() < 2 || ascii_upper(format[1]) != kind || order.find(kind) != std::string::npos) {
      stray = true;
      return format.substr(1);
    }
    if (kind == 'Y') {
      add_part(std::string(flags.century ? 4 : 2, first));
      return left_trimmed(format, kYearLetters);
    }
    add_part(format.substr(0, 2));
    return format.substr(2);
  }

  DateFormatCheck verdict() const {
    if (order.size() == kPartCount) return stray ? DateFormatCheck::stray_characters : DateFormatCheck::valid;
    return stray ? DateFormatCheck::unusable : DateFormatCheck::incomplete;
  }
};

Analysis last_analysis{"mm/dd/yy", "MDY", "##/##/##"};

void resize_year(std::string& format, bool four_digits) {
  const size_t start = format.find_first_of(kYearLetters);
  if (start == std::string::npos) return;
  const size_t width = std::min(format.find_first_not_of(kYearLetters, start), format.size()) - start;
  if (four_digits && width == 2) format.insert(start, 2, format[start]);
  if (!four_digits && width >= 3) format.erase(start + 1, 2);
}

}  // namespace

DateFormatCheck vgsParseDateFormat(std::string_view format) {
  Analysis analysis;
  for (format = until_nul(format).substr(0, kExaminedLength); !format.empty();) format = analysis.take(format);
  analysis.picture = analysis.picture.substr(0, kDateTextLength);
  analysis.mask = analysis.mask.substr(0, kDateTextLength);
  last_analysis = std::move(analysis);
  return last_analysis.verdict();
}

const std::string& vgsDateFmtPicture() { return last_analysis.picture; }
const std::string& vgsDateFmtOrder() { return last_analysis.order; }
const std::string& vgsDateFmtMask() { return last_analysis.mask; }

bool vgsSetCentury(bool on) {
  const bool was_on = std::exchange(flags.century, on);
  resize_year(settings.date_format, on);
  vgsParseDateFormat(settings.date_format);  // the input mask follows the format
  return was_on;
}

}  // namespace dv
