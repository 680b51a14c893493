// Cuts an expression into tokens.
#pragma once

#include <string_view>

#include "core/text/text.h"

namespace dv {

constexpr bool is_name_start(char c) { return is_ascii_letter(c) || c == '_'; }
constexpr bool is_name_character(char c) { return is_name_start(c) || is_ascii_digit(c); }

// The character that ends a text begun with `opening`; NUL when it begins none.
constexpr char closing_quote(char opening) {
  if (opening == '"') return '"';
  if (opening == '\'' || opening == '`') return '\'';
  return opening == '[' ? ']' : '\0';
}

namespace evaluator {

// A token of one character has that character's code.
enum TokenCode : int {
  kEnd = 0,
  kNumber = 257,
  kString,
  kTrue,
  kFalse,
  kDate,
  kNoArguments,  // ()
  kBracketString,
  kIf,
  kName,
  kValtype,
  kFunctionName,
  kInteger,
  kAssign,
  kAddAssign,
  kSubtractAssign,
  kMultiplyAssign,
  kDivideAssign,
  kModuloAssign,
  kPowerAssign,
  kOr,
  kAnd,
  kExactlyEqual,
  kGreaterOrEqual,
  kLessOrEqual,
  kIncrement,
  kDecrement,
  kArrow,
};

struct Token {
  int code = kEnd;
  std::string_view text;  // as written, within the scanned text

  std::string_view without_delimiters() const { return text.substr(1, text.size() - 2); }
};

// What the scanner passed over. Every evaluation of the text reports it.
struct Skipped {
  int macros = 0;
  int line_breaks = 0;
};

class Scanner {
 public:
  explicit Scanner(std::string_view text) : rest_(text) {}

  Token yylex();
  const Skipped& skipped() const { return skipped_; }

 private:
  void skip_to_token();

  std::string_view rest_;
  bool subscript_may_follow_ = false;  // else "[" begins a text
  Skipped skipped_;
};

}  // namespace evaluator
}  // namespace dv
