// Numbers through a template. The number is first printed as wide as the template; then its leading blanks are spent
// on the template's literals and on the sign.
#include <cmath>

#include "builtins/number/number_text.h"
#include "builtins/picture/say.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "core/value/display.h"

namespace dv {
namespace {

constexpr size_t npos = std::string::npos;
constexpr int kSqueezeWideNumbers = 116;  // a global setting: drop literals and zero decimals before giving up

bool is_digit_position(char c) { return is_one_of(c, "9#$*!"); }

// Of a template or a printed number.
std::string_view whole_part(std::string_view text) { return text.substr(0, text.find('.')); }

// Leaves one point at most, and no comma behind it.
SayResult normalise(std::string& pattern) {
  const auto point = pattern.begin() + std::min(pattern.rfind('.'), pattern.size());
  SayResult result = SayResult::formatted;
  if (std::find(pattern.begin(), point, '.') != point) result = SayResult::several_points;
  if (std::find(point, pattern.end(), ',') != pattern.end()) result = SayResult::comma_in_decimals;
  std::replace_if(
      pattern.begin(), point, [](char c) { return c == '.' || c == '!'; }, '#');
  std::replace(point, pattern.end(), ',', '#');
  return result;
}

// At least as long as the template; exactly as long when the points meet. It is rounded at the last decimal that will
// be seen: a literal at the end, as in "9.99%", hides the digit under it.
std::string printed(double x, std::string_view pattern) {
  const int width = pattern.size(), whole = whole_part(pattern).size();
  if (whole == width) return rounded_text(x, width, 0);
  const int seen = pattern.find_last_of(".9#$*!Xx") + 1, decimals = seen - whole - 1;
  const std::string text = decimals == 0 ? rounded_text(x, whole, 0) + '.' : rounded_text(x, seen, decimals);
  return text + std::string(width - seen, '0');
}

bool fits(std::string_view text, std::string_view pattern) {
  return std::ssize(left_trimmed(whole_part(text))) <= std::ranges::count_if(whole_part(pattern), is_digit_position);
}

// Cuts a number to the template's length, if that loses nothing but zero decimals.
bool squeeze(std::string& text, size_t length) {
  if (whole_part(text).size() > length || text.find_first_not_of("0.", length) != npos) return false;
  text.resize(length);
  return vgsGlobSettingL(kSqueezeWideNumbers, true);
}

void place_literals(std::string& text, std::string_view pattern) {
  for (size_t i = whole_part(pattern).size(); i-- > 0 && text.front() == ' ';) {
    const bool ahead_of_number = text[i] == ' ' && sgflag != FormatMode::get_buffer;
    if (is_digit_position(pattern[i]) || ahead_of_number) continue;
    text.erase(0, 1);
    text.insert(i, 1, pattern[i]);
  }
}

size_t sign_position(std::string_view text, std::string_view pattern) {
  if (sgflag == FormatMode::get_buffer && text.front() == ' ') return 0;
  for (size_t i = whole_part(pattern).size(); i-- > 0;) {
    if (text[i] == ' ' && is_digit_position(pattern[i])) return i;
  }
  return npos;
}

// False when the sign finds no place.
bool lay_out(std::string& text, std::string_view pattern) {
  const size_t minus = text.find('-');
  if (minus != npos) text[minus] = ' ';
  place_literals(text, pattern);
  if (minus == npos) return true;
  const size_t sign = sign_position(text, pattern);
  if (sign != npos) text[sign] = '-';
  return sign != npos;
}

SayResult say_through(double x, std::string& pattern, std::string& text) {
  const SayResult normalised = normalise(pattern);
  if (std::isfinite(x)) {
    text = printed(x, pattern);
    if (fits(text, pattern)) {
      if (lay_out(text, pattern)) return normalised;
    } else if (squeeze(text, pattern.size())) {
      return SayResult::literals_dropped;
    }
  }
  text = pattern;
  std::ranges::replace_if(text, is_digit_position, '*');
  return SayResult::overflow;
}

void make_edit_mask(std::string& pattern, std::string_view as_given, std::string_view text, int width) {
  pattern.resize(text.size(), '#');
  for (size_t i = 0; i < text.size(); ++i) {
    const char shown = text[i];
    if (i < as_given.size() && !is_one_of(as_given[i], "#9.,")) {
      pattern[i] = kMaskFixed;
    } else if (is_one_of(shown, ",.")) {
      pattern[i] = shown;
    } else if (shown == ' ' || (is_one_of(shown, "+-0123456789") && pattern[i] != shown)) {
      pattern[i] = '#';
    }
  }
  if (width > std::ssize(pattern)) pattern.resize(width, '#');
}

}  // namespace

SayResult dvi_say_number(Value value, std::string& pattern, std::string& text, int width) {
  text.clear();
  if (!value.is_numeric_or_logical()) return SayResult::no_text_form;
  const std::string as_given = pattern;
  SayResult result = SayResult::formatted;
  if (pattern.empty()) {
    text = vgs_var2str(value);
  } else {
    result = say_through(value.number(), pattern, text);
  }
  if (sgflag != FormatMode::plain && result != SayResult::overflow) make_edit_mask(pattern, as_given, text, width);
  return result;
}

}  // namespace dv
