#include "builtins/number/number_text.h"

#include <charconv>

#include "builtins/number/rounding.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr int kDefaultWidth = 10;
constexpr int kMaxWidth = 500;
constexpr int kMaxStrArguments = 4;
constexpr int kMaxHexDigits = 8;

int width_or_default(int width) { return width < 0 ? kDefaultWidth : width; }

int requested_width(Value width, int own) {
  if (!width.is_numeric_or_logical()) {
    vgs_rte(Err::developer_warning, "str() param2 not numeric, ignored");
  } else if (width.integer() <= 0) {
    vgs_rte(Err::developer_warning, "str() param2 is <= 0, ignored");
  } else {
    return width.integer();
  }
  return own;
}

int requested_decimals(Value decimals, int own) {
  if (decimals.is_numeric_or_logical()) return decimals.integer();
  vgs_rte(Err::developer_warning, "str() param3 not numeric, ignored");
  return own;
}

std::string str_of(Args args) {
  if (!args.is_numeric(0) || args.count() > kMaxStrArguments) return {};
  const double x = args.number(0);
  const int own_width = args[0]->len, own_decimals = args[0]->dec;
  if (args.count() == 1) return rounded_text(x, own_width, own_decimals);
  const int decimals = args.count() == 2 ? 0 : requested_decimals(args[2], own_decimals);
  return str_text(x, std::min(requested_width(args[1], own_width), kMaxWidth), decimals);
}

// How the number at the front of a text is written.
struct Spelling {
  size_t length = 0;  // blanks and sign included
  size_t whole_digits = 0;
  size_t decimals = 0;
  bool has_exponent = false;
};

Spelling spelling_of(std::string_view text) {
  std::string_view rest = left_trimmed(text, " \t");
  const auto take_one_of = [&](std::string_view wanted) {
    const bool found = !rest.empty() && wanted.find(rest.front()) != std::string_view::npos;
    if (found) rest.remove_prefix(1);
    return found;
  };
  const auto take_digits = [&] {
    size_t count = 0;
    while (take_one_of("0123456789")) ++count;
    return count;
  };

  Spelling spelling;
  take_one_of("+-");
  spelling.whole_digits = take_digits();
  if (take_one_of(".")) spelling.decimals = take_digits();
  spelling.length = text.size() - rest.size();
  if (spelling.whole_digits + spelling.decimals > 0 && take_one_of("eE")) {
    take_one_of("+-");
    spelling.has_exponent = take_digits() > 0;
    if (spelling.has_exponent) spelling.length = text.size() - rest.size();
  }
  return spelling;
}

// The number keeps the width and decimals that it was written with.
Value leading_number(std::string_view text) {
  const Spelling spelling = spelling_of(text);
  const double x = vgs_atodn(text.substr(0, spelling.length));
  if (flags.fixed) return make_number(cc_round(x, settings.decimals));
  if (spelling.has_exponent) return make_number(x);

  const Value number = make_number(x, std::min<size_t>(spelling.decimals, UINT8_MAX));
  if (spelling.decimals > 0) number->len = spelling.length + (spelling.whole_digits == 0 ? 1 : 0);
  return number;
}

}  // namespace

std::string rounded_text(double x, int width, int decimals) {
  width = width_or_default(width);
  const auto pattern = [&] { return decimals < 0 ? format("%%%dlf", width) : format("%%%d.%dlf", width, decimals); };
  DV_TRACE(kTraceRounding, "%s/%d str(%f,%d,%d) fmt=%s pos=%s\n", SourceLine::here().file_name(), __LINE__, x, width,
           decimals, pattern().c_str(), x >= 0 ? "T" : "F");
  std::string text = format("%*.*f", width, decimals, decimals < 0 ? x + 0.0 : cc_round(x, decimals));
  DV_TRACE(kTraceRounding, "%s/%d str(%f,%d,%d) fmt=%s pos=%s,ret=%s\n", SourceLine::here().file_name(), __LINE__, x,
           width, decimals, pattern().c_str(), x >= 0 ? "T" : "F", text.c_str());
  return text;
}

std::string str_text(double x, int width, int decimals) {
  width = width_or_default(width);
  std::string text = rounded_text(x, width, std::min(decimals, width));  // more decimals would fit no better
  if (std::ssize(text) > width) text.assign(width, '*');
  return text;
}

std::string zero_filled(std::string text) {
  const size_t start = text.rfind(' ') + 1;  // 0 without a blank
  std::fill_n(text.begin(), start, '0');
  if (text[start] == '-') std::swap(text[0], text[start]);
  return text;
}

std::optional<int32_t> parse_hex(std::string_view text) {
  if (vgs_isblank(text)) return std::nullopt;
  text = trimmed(text);
  text.remove_prefix(starts_with_ignoring_case(text, "0x") ? 2 : text.starts_with('#') ? 1 : 0);
  uint32_t bits = 0;
  const char* end = text.data() + text.size();
  if (text.size() > kMaxHexDigits || std::from_chars(text.data(), end, bits, 16).ptr != end) return std::nullopt;
  return static_cast<int32_t>(bits);
}

// STR(n, [nWidth], [nDecimals])
DV_PURE_BUILTIN(str) { return str_of(args); }

// STRZERO(n, [nWidth], [nDecimals])
DV_PURE_BUILTIN(strzero) { return zero_filled(str_of(args)); }

// VAL(cText): the number at its front.
DV_PURE_BUILTIN(val) {
  const Value value = args[0];
  if (value.is_text()) return leading_number(value.text());
  if (value.is_numeric()) return snapshot(value);
  return make_number(0, value.is_nil() || value.is_error() ? kDefaultDecimals : 0);
}

// HEX2NUM(cHex): NIL for what is no hexadecimal number.
DV_PURE_BUILTIN(hex2num) {
  const auto number = parse_hex(args.text_or(0, ""));
  return number ? Value(*number) : Value();
}

// NUM2HEX(n, [nDigits], [lPrefix])
DV_PURE_BUILTIN(num2hex) {
  if (!args.is_numeric(0)) return vgs_nil;
  const int digits = args.integer_or(1, 0);
  return format("%s%.*X", args.truth_or(2, false) ? "0x" : "", digits >= 1 && digits <= kMaxHexDigits ? digits : 1,
                static_cast<uint32_t>(low_32_bits(args.number(0))));
}

}  // namespace dv
