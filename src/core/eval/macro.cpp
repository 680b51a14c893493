#include "core/eval/macro.h"

#include <utility>

#include "core/error/raise.h"
#include "core/eval/scanner.h"
#include "core/text/text.h"
#include "core/value/access.h"
#include "core/value/lifetime.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

constexpr int kMaxNesting = 256;
constexpr size_t kShownName = 25;
constexpr char kNoQuote = '\0';

// The character that is awaited to close a quote, once `text[at]` has been read.
char awaited_after(std::string_view text, size_t at, char awaited) {
  const char c = text[at];
  if (awaited != kNoQuote) return c == awaited ? kNoQuote : awaited;
  if (c == '[' && at > 0 && text[at - 1] != ' ') return kNoQuote;  // a subscript
  return closing_quote(c);
}

std::string_view leading_name(std::string_view text) {
  size_t length = 0;
  while (length < text.size() && is_name_character(text[length])) ++length;
  return text.substr(0, length);
}

// One substitution. It reads the variables in place, so its errors wait until it is over.
class Expansion {
 public:
  Expansion(UnknownMacro unknown, size_t capacity) : unknown_(unknown), capacity_(capacity) {}

  std::optional<std::string> of(std::string_view text) {
    const bool complete = expand(text, 0);
    if (endless_) vgs_rte(Err::macro_loop, *endless_);
    if (complete) return std::move(output_);
    vgs_rte(failure_, failure_text_);
    return std::nullopt;
  }

 private:
  static std::string about(std::string_view text) { return "Macro evaluation of '" + std::string(text) + "'"; }

  bool expand(std::string_view text, int depth) {
    if (depth > kMaxNesting) endless_ = about(text);
    if (endless_) return true;

    char awaited = kNoQuote;
    for (size_t at = 0; at < text.size();) {
      awaited = awaited_after(text, at, awaited);
      const bool may_be_macro = text[at] == '&' && awaited == kNoQuote;
      const std::string_view name = may_be_macro ? leading_name(text.substr(at + 1)) : "";
      const DVvar* variable = name.empty() ? nullptr : vgs_sym_var(name);

      if (variable && is_text(variable->VAR_TYPE)) {
        if (!substitute(until_nul(variable->text()), depth)) return false;
        at += 1 + name.size();
        if (text.substr(at).starts_with('.')) ++at;
      } else if (!name.empty() && unknown_ == UnknownMacro::refuse) {
        const std::string shown(name.substr(0, kShownName));
        return fail(Err::undefined_variable, "'" + shown + "' in macro evaluation of '" + std::string(text) + "'");
      } else {
        output_ += text[at++];
      }
      if (output_.size() > capacity_) return fail(Err::macro_too_long, about(text));
    }
    return true;
  }

  bool substitute(std::string_view value, int depth) {
    const size_t next_macro = value.find('&');
    output_ += value.substr(0, next_macro);
    return next_macro == value.npos || expand(value.substr(next_macro), depth + 1);
  }

  bool fail(Err number, std::string text) {
    failure_ = number;
    failure_text_ = std::move(text);
    return false;
  }

  UnknownMacro unknown_;
  size_t capacity_;
  std::string output_;
  std::optional<std::string> endless_;  // once set, no further level is entered
  Err failure_ = Err::none;
  std::string failure_text_;
};

const char* characters_of(DVvar* expansion) { return expansion == vgs_errval ? nullptr : expansion->chars(); }

}  // namespace

std::optional<std::string> rt_expand(std::string_view text, UnknownMacro unknown, size_t capacity) {
  return Expansion(unknown, capacity > 0 ? capacity : kMaxExpansion).of(until_nul(text));
}

DVvar* rt_expandTmp(std::string_view text, UnknownMacro unknown) {
  const auto expanded = rt_expand(text, unknown);
  return expanded ? cre_tmptext(*expanded) : vgs_errval;
}

DVvar* rt_expandValue(DVvar* value, UnknownMacro unknown) {
  return rt_expandTmp(cschrarg(value, "when expanding macro"), unknown);
}

const char* rt_expandTmp2(std::string_view text, UnknownMacro unknown) {
  return characters_of(rt_expandTmp(text, unknown));
}

const char* rt_expandValue2(DVvar* value, UnknownMacro unknown) {
  return characters_of(rt_expandValue(value, unknown));
}

std::string rt_expandName(std::string_view text) { return rt_expand(text, UnknownMacro::refuse).value_or(""); }

const char* cschrarg(DVvar* value, const char* context) {
  if (!is_text(value->VAR_TYPE)) {
    vgs_rte(Err::argument_type, format("%s, should be character to evaluate", context));
    return "";
  }
  return (value->is_field() ? copy_to_tmpvar(value) : value)->chars();  // a field's text has no terminator
}

}  // namespace dv
