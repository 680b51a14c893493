#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/text/text.h"
#include "core/util/powers.h"

namespace dv {
namespace {

constexpr size_t kMaxExponentDigits = 9;

// Reads the pieces of a number from the front of a text.
class NumberScanner {
 public:
  explicit NumberScanner(std::string_view text) : text_(text), rest_(left_trimmed(text, " \t")) {}

  size_t position() const { return text_.size() - rest_.size(); }

  bool take(char c) {
    if (!rest_.starts_with(c)) return false;
    rest_.remove_prefix(1);
    return true;
  }

  // True for a minus sign.
  bool take_sign() { return !take('+') && take('-'); }

  std::string_view take_digits(size_t most = std::string_view::npos) {
    const std::string_view candidates = rest_.substr(0, most);
    const std::string_view digits(candidates.begin(), std::ranges::find_if_not(candidates, is_ascii_digit));
    rest_.remove_prefix(digits.size());
    return digits;
  }

 private:
  std::string_view text_;
  std::string_view rest_;
};

// For at most DBL_DIG digits in all. Both operands are exact then, so the quotient is correctly rounded.
double short_decimal(std::string_view whole, std::string_view fraction) {
  int64_t digits = 0;
  for (const char digit : whole) digits = digits * 10 + (digit - '0');
  for (const char digit : fraction) digits = digits * 10 + (digit - '0');
  return static_cast<double>(digits) / kPowersOfTen[fraction.size()];
}

// `large` says which way a number has gone that no double holds.
double any_decimal(std::string_view text, bool large) {
  double value = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  return parsed.ec == std::errc::result_out_of_range && large ? HUGE_VAL : value;
}

// The common case, as numeric fields hold it: blanks, a sign, at most DBL_DIG digits around a point, no exponent. One
// pass over it gives what the general reading below gives; anything else is left to that.
std::optional<double> plain_decimal(std::string_view text, bool with_exponent, size_t* used) {
  const char* next = text.data();
  const char* const end = next + text.size();
  while (next != end && (*next == ' ' || *next == '\t')) ++next;
  const bool negative = next != end && *next == '-';
  if (next != end && (*next == '-' || *next == '+')) ++next;
  const char* const start = next;
  // Room for the most digits of a plain number, its point and one digit too many.
  const char* const last = start + std::min<ptrdiff_t>(end - start, DBL_DIG + 2);
  int64_t digits = 0;
  for (; next != last && is_ascii_digit(*next); ++next) digits = digits * 10 + (*next - '0');
  const char* const point = next;
  if (next != last && *next == '.') {
    for (++next; next != last && is_ascii_digit(*next); ++next) digits = digits * 10 + (*next - '0');
  }
  const bool has_point = point != next;
  const size_t count = static_cast<size_t>(next - start) - has_point;
  if (next == last && next != end && (is_ascii_digit(*next) || *next == '.')) return std::nullopt;
  if (count > DBL_DIG) return std::nullopt;
  const bool found = next != start;
  if (found && with_exponent && next != end && (*next == 'e' || *next == 'E')) return std::nullopt;
  if (used) *used = found ? static_cast<size_t>(next - text.data()) : 0;
  const size_t decimals = has_point ? static_cast<size_t>(next - point) - 1 : 0;
  const double value = static_cast<double>(digits) / kPowersOfTen[decimals];
  return negative && value != 0 ? -value : value;
}

double read_double(std::string_view text, bool with_exponent, size_t* used) {
  if (const std::optional<double> plain = plain_decimal(text, with_exponent, used)) return *plain;
  NumberScanner scanner(text);
  const bool negative = scanner.take_sign();
  const size_t start = scanner.position();
  const std::string_view whole = scanner.take_digits();
  const std::string_view fraction = scanner.take('.') ? scanner.take_digits() : "";
  const bool found = scanner.position() > start;
  const bool has_exponent = found && with_exponent && (scanner.take('e') || scanner.take('E'));
  const bool large = has_exponent ? !scanner.take_sign() : !left_trimmed(whole, "0").empty();
  if (has_exponent) scanner.take_digits(kMaxExponentDigits);
  if (used) *used = found ? scanner.position() : 0;

  const bool is_short = !has_exponent && whole.size() + fraction.size() <= DBL_DIG;
  const double value =
      is_short ? short_decimal(whole, fraction) : any_decimal(text.substr(start, scanner.position() - start), large);
  return negative && value != 0 ? -value : value;
}

}  // namespace

int vgs_atoin(std::string_view text, int max_digits, size_t* used) {
  NumberScanner scanner(text);
  const int sign = scanner.take_sign() ? -1 : 1;
  const std::string_view digits = scanner.take_digits(std::max(max_digits, 0));
  if (used) *used = digits.empty() ? 0 : scanner.position();

  int64_t value = 0;
  for (char digit : digits) value = std::clamp<int64_t>(value * 10 + sign * (digit - '0'), INT_MIN, INT_MAX);
  return static_cast<int>(value);
}

double vgs_atod(std::string_view text, size_t* used) { return read_double(text, false, used); }

double vgs_atodn(std::string_view text, size_t* used) { return read_double(text, true, used); }

}  // namespace dv
