// Trimming, filling and building texts.
#include "builtins/number/number_text.h"
#include "builtins/text/working_copy.h"
#include "core/frame/statement_hook.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "core/value/display.h"

namespace dv {
namespace {

constexpr char kSoftReturn = '\x8D';
constexpr int kSoftReturnNeedsLineFeed = 185;  // a global setting

// A number is trimmed as STR shows it.
Value trim_value(Value value, std::string_view (*trim)(std::string_view text, std::string_view unwanted)) {
  if (value.is_numeric()) return trim(rounded_text(value.number(), value->len, value->dec), " ");
  return trim(value.text_or(""), " ");
}

// A new text whose characters `write` provides; "" when it is too long to be had.
template <class Write>
Value written_text(size_t length, Write write) {
  DVvar* result = cre_tmpvar();
  char* characters = resize_text(result, length);
  if (!characters) return vgs_empty_str;
  write(std::span(characters, length));
  return result;
}

Value padded_right(std::string_view text, int width, char fill) {
  if (width <= 0) return vgs_empty_str;
  return written_text(
      width, [&](std::span<char> out) { std::ranges::fill(out.subspan(text.copy(out.data(), out.size())), fill); });
}

// What argument `number` of CHR adds. A negative code is a key: the interrupt key's character, then its own.
std::string characters_of(Value code, int number) {
  const bool numeric = code.is_numeric_or_logical();
  if (!numeric || code.integer() > UINT8_MAX) {
    vgs_rte(Err::developer_warning,
            format("CHR() argument #%d is %s", number, numeric ? "> 255, ignored" : "not numeric"));
    return {};
  }
  if (code.integer() >= 0) return {static_cast<char>(code.integer())};
  const std::string key{static_cast<char>(terminal_watch.break_key), static_cast<char>(-int64_t{code.integer()})};
  return number == 1 ? key : std::string(until_nul(key));
}

}  // namespace

// ALLTRIM(x)
DV_PURE_BUILTIN(alltrim) { return trim_value(args[0], trimmed); }

// LTRIM(x)
DV_PURE_BUILTIN(ltrim) { return args.count() == 1 ? trim_value(args[0], left_trimmed) : Value(vgs_empty_str); }

// TRIM(x), RTRIM(x)
DV_PURE_BUILTIN(trim) { return args.count() == 1 ? trim_value(args[0], right_trimmed) : Value(vgs_empty_str); }
DV_PURE_ALIAS(rtrim, trim);

// CHR(nCode, ...)
DV_PURE_BUILTIN(chr) {
  if (args.count() == 0) vgs_rte(Err::argument_count, "CHR(): at least one argument required");
  std::string text;
  for (int i = 0; i < args.count(); ++i) text += characters_of(args[i], i + 1);
  return text;
}

// SPACE(nCount)
DV_PURE_BUILTIN(space) { return padded_right("", args.integer_or(0, 0), ' '); }

// REPLICATE(cText, nCount)
DV_PURE_BUILTIN(replicate) {
  const std::string_view unit = args.text_or(0, "");
  return written_text(unit.size() * std::max(args.integer_or(1, 0), 0), [&](std::span<char> out) {
    while (!out.empty()) out = out.subspan(unit.copy(out.data(), unit.size()));
  });
}

// PADR(x, nWidth, [cFill]): cut or filled to exactly that width.
DV_PURE_BUILTIN(padr) {
  const int width = args.integer_or(1, 0);
  if (width <= 0) return vgs_empty_str;
  const std::string_view fills = until_nul(args.text_or(2, ""));
  const char fill = fills.empty() ? ' ' : fills.front();
  if (args.is_text(0)) return padded_right(args.text(0), width, fill);
  return padded_right(trimmed(vgs_var2str(args[0])), width, fill);
}

// HARDCR(cText): soft carriage returns become hard ones.
DV_PURE_BUILTIN(hardcr) {
  if (!args.is_text(0)) return vgs_errval;
  const bool needs_line_feed = vgsGlobSettingL(kSoftReturnNeedsLineFeed, true);
  const WorkingCopy copy(args[0]);
  const std::span<char> text = copy.characters();
  for (size_t i = 0; i < text.size(); ++i) {
    const bool ends_line = i + 1 < text.size() && text[i + 1] == '\n';
    if (text[i] == kSoftReturn && (ends_line || !needs_line_feed)) text[i] = '\r';
  }
  return copy.value();
}

}  // namespace dv
