#include "core/eval/scanner.h"

#include <optional>

namespace dv::evaluator {
namespace {

using Match = std::optional<Token>;

constexpr std::string_view kBlanks = " \t";

// A spelling comes before any other that begins it.
constexpr Token kSpellings[] = {
    {'!', ".not."},
    {kAnd, ".and."},
    {kOr, ".or."},
    {kTrue, ".t."},
    {kTrue, ".y."},
    {kFalse, ".f."},
    {kFalse, ".n."},
    {kPowerAssign, "**="},
    {'^', "**"},
    {'#', "!="},
    {'#', "<>"},
    {kExactlyEqual, "=="},
    {kGreaterOrEqual, ">="},
    {kLessOrEqual, "<="},
    {kIncrement, "++"},
    {kDecrement, "--"},
    {kArrow, "->"},
    {kAssign, ":="},
    {kAddAssign, "+="},
    {kSubtractAssign, "-="},
    {kMultiplyAssign, "*="},
    {kDivideAssign, "/="},
    {kModuloAssign, "%="},
    {kPowerAssign, "^="},
};

char character_at(std::string_view text, size_t at) { return at < text.size() ? text[at] : '\0'; }

size_t end_of_run(std::string_view text, size_t at, bool (*belongs)(char)) {
  while (at < text.size() && belongs(text[at])) ++at;
  return at;
}

size_t end_of_digits(std::string_view text, size_t at) { return end_of_run(text, at, is_ascii_digit); }

// The length of a leading name with a macro in it, or 0.
size_t macro_length(std::string_view text) {
  if (!is_name_start(character_at(text, text.starts_with('&') ? 1 : 0))) return 0;
  const size_t length = end_of_run(text, 0, [](char c) { return is_name_character(c) || c == '&'; });
  return text.substr(0, length).find('&') == text.npos ? 0 : length;
}

Match name(std::string_view text) {
  if (!is_name_start(text.front())) return {};
  const std::string_view word = text.substr(0, end_of_run(text, 0, is_name_character));
  if (!left_trimmed(text.substr(word.size()), kBlanks).starts_with('(')) return Token{kName, word};
  if (equal_ignoring_case(word, "if") || equal_ignoring_case(word, "iif")) return Token{kIf, word};
  return Token{equal_ignoring_case(word, "valtype") ? kValtype : kFunctionName, word};
}

Match number(std::string_view text) {
  const size_t whole_part = end_of_digits(text, 0);
  size_t end = whole_part;
  if (character_at(text, end) == '.' && is_ascii_digit(character_at(text, end + 1))) end = end_of_digits(text, end + 1);
  if (end == 0) return {};

  if (ascii_lower(character_at(text, end)) == 'e') {
    const char sign = character_at(text, end + 1);
    const size_t exponent = end + (sign == '+' || sign == '-' ? 2 : 1);
    if (is_ascii_digit(character_at(text, exponent))) end = end_of_digits(text, exponent);
  }
  return Token{end == whole_part ? kInteger : kNumber, text.substr(0, end)};
}

Match quoted(std::string_view text) {
  const char closing = closing_quote(text.front());
  const size_t end = closing ? text.find(closing, 1) : text.npos;
  if (end == text.npos) return {};

  const std::string_view literal = text.substr(0, end + 1);
  if (closing == ']') return Token{kBracketString, literal};
  return literal.find('\n') == literal.npos ? Match({kString, literal}) : Match();
}

// {1/2/2003}, {1-2-03}, {1.2.3} or {2003.02.01}.
Match date(std::string_view text) {
  constexpr size_t kDayDigits = 2, kYearDigits = 4;
  if (text.front() != '{') return {};
  const char separator = character_at(text, end_of_digits(text, 1));
  if (separator != '/' && separator != '-' && separator != '.') return {};

  size_t at = 1;
  const auto part = [&](size_t most_digits, char then) {
    const size_t digits = end_of_digits(text, at) - at;
    at += digits + 1;
    return digits > 0 && digits <= most_digits && character_at(text, at - 1) == then;
  };
  const bool year_first = separator == '.' && end_of_digits(text, at) - at > kDayDigits;
  const bool complete = part(year_first ? kYearDigits : kDayDigits, separator) && part(kDayDigits, separator) &&
                        part(year_first ? kDayDigits : kYearDigits, '}');
  return complete ? Match({kDate, text.substr(0, at)}) : Match();
}

Match no_arguments(std::string_view text) {
  const size_t end = text.find_first_not_of(kBlanks, 1);
  if (text.front() != '(' || character_at(text, end) != ')') return {};
  return Token{kNoArguments, text.substr(0, end + 1)};
}

Match spelled(std::string_view text) {
  for (const Token& spelling : kSpellings) {
    if (starts_with_ignoring_case(text, spelling.text))
      return Token{spelling.code, text.substr(0, spelling.text.size())};
  }
  return {};
}

Token first_token(std::string_view text, bool subscript_may_follow) {
  if (text.empty()) return {kEnd, text};
  if (!(subscript_may_follow && text.front() == '[')) {
    for (const auto rule : {name, number, quoted, date, no_arguments, spelled}) {
      if (const Match token = rule(text)) return *token;
    }
  }
  return {static_cast<unsigned char>(text.front()), text.substr(0, 1)};
}

}  // namespace

Token Scanner::yylex() {
  skip_to_token();
  const Token token = first_token(rest_, subscript_may_follow_);
  rest_.remove_prefix(token.text.size());

  const int code = token.code;
  subscript_may_follow_ = code == kName || code == kNoArguments || code == ')' || code == ']' || code == '}';
  return token;
}

void Scanner::skip_to_token() {
  for (;;) {
    rest_.remove_prefix(rest_.size() - left_trimmed(rest_, kBlanks).size());
    if (rest_.starts_with('\n')) {
      ++skipped_.line_breaks;
      rest_.remove_prefix(1);
    } else if (const size_t length = macro_length(rest_)) {
      ++skipped_.macros;
      rest_.remove_prefix(length);
    } else {
      return;
    }
  }
}

}  // namespace dv::evaluator
