#include "core/language/tables.h"

#include <numeric>

#include "core/text/text.h"

namespace dv {
namespace {

constexpr int kCaseDistance = 'a' - 'A';
constexpr int kDelete = 127;
constexpr uint32_t kVisible = kClassPrintable | kClassGraphic;
constexpr uint32_t kCapital = kClassAlpha | kVisible | kClassUpper;
constexpr uint32_t kSmall = kClassAlpha | kVisible | kClassLower;

// The letters of code page 437 that have both cases.
constexpr struct {
  unsigned char upper, lower;
} kPc8Letters[] = {{128, 135}, {142, 132}, {143, 134}, {144, 130}, {146, 145}, {153, 148}, {154, 129}, {165, 164}};
constexpr unsigned char kPc8SharpS = 225;

// The capitals of ISO 8859-1, but for those that are left without a case.
constexpr int kFirstIsoCapital = 192;
constexpr int kLastIsoCapital = 222;
constexpr std::string_view kCaselessIsoCodes = "\xD0\xD7\xD9";

uint32_t ascii_classes(char c) {
  const uint32_t hex = ascii_lower(c) <= 'f' ? uint32_t{kClassHexDigit} : 0;
  if (is_ascii_digit(c)) return kClassDigit | hex | kVisible;
  if (is_ascii_upper(c)) return kCapital | hex;
  if (is_ascii_lower(c)) return kSmall | hex;
  if (c == ' ') return kClassSpace | kClassPrintable;
  if (c >= '\t' && c <= '\r') return kClassControl | kClassSpace;
  return c < ' ' || c == kDelete ? kClassControl : kClassPunctuation | kVisible;
}

void pair_cases(Language& language, unsigned char upper, unsigned char lower, uint32_t other_classes) {
  language.lower[upper] = lower;
  language.upper[lower] = upper;
  language.classes[upper] |= kClassUpper | other_classes;
  language.classes[lower] |= kClassLower | other_classes;
}

Language make_plain_language() {
  Language language;
  std::iota(language.weights.begin(), language.weights.end(), 0);
  language.upper = language.lower = language.weights;
  for (int code = 0; code <= kDelete; ++code) language.classes[code] = ascii_classes(static_cast<char>(code));
  for (int code = 'A'; code <= 'Z'; ++code) pair_cases(language, code, code + kCaseDistance, 0);
  compute_descending(language, language.weights);

  language.day_names = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  language.month_names = {"January", "February", "March",     "April",   "May",      "June",
                          "July",    "August",   "September", "October", "November", "December"};
  language.scoreboard = {"Insert", "Range is", "date not valid"};
  language.directory = {"Databases", "Records", "Last update", "Size"};
  language.logical_keys = {"TtYy", "FfNn"};
  return language;
}

// Stored index keys depend on every entry, so the table's oddities stay.
Language make_default_language() {
  Language language = plain_language();
  language.classes['^'] = kCapital;
  language.classes['`'] = kSmall;
  for (const auto& [upper, lower] : kPc8Letters) pair_cases(language, upper, lower, kClassAlpha | kVisible);
  for (int code = kFirstIsoCapital; code <= kLastIsoCapital; ++code) {
    if (kCaselessIsoCodes.find(static_cast<char>(code)) != std::string_view::npos) continue;
    pair_cases(language, code, code + kCaseDistance, 0);
  }
  language.classes[kPc8SharpS] = kSmall;
  language.upper[kPc8SharpS] = kPc8SharpS;
  language.scoreboard = {"Insert", "out of range", "invalid date"};
  return language;
}

}  // namespace

const Language& plain_language() {
  static const Language& language = *new Language(make_plain_language());  // outlives every exit handler
  return language;
}

const Language& default_language() {
  static const Language& language = *new Language(make_default_language());
  return language;
}

void compute_descending(Language& language, std::span<const unsigned char> alphabet) {
  for (size_t code = 1; code < language.descending.size(); ++code) {
    const size_t weight = language.weights[code];
    const size_t opposite = UINT8_MAX - weight;
    language.descending[code] = (opposite < alphabet.size() ? alphabet[opposite] : 0) + (weight > 0 ? 1 : 0);
  }
  language.descending[0] = 0;
}

}  // namespace dv
