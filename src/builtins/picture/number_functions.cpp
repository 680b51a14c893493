#include "builtins/picture/number_functions.h"

#include <algorithm>

#include "builtins/picture/say.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kPadding = " *$";
constexpr std::string_view kCredit = " CR";
constexpr std::string_view kDebit = " DB";

// Both answer the text's length when there is no such character; a std::string holds NUL there.
size_t skip(const std::string& text, std::string_view skipped, size_t from = 0) {
  return std::min(text.find_first_not_of(skipped, from), text.size());
}
size_t seek(const std::string& text, std::string_view wanted, size_t from = 0) {
  return std::min(text.find_first_of(wanted, from), text.size());
}

void blank_out(std::string& text, size_t from, size_t to) { text.replace(from, to - from, to - from, ' '); }

}  // namespace

void justify_left(std::string& text) {
  const size_t edge = skip(text, "(");
  const size_t start = skip(text, " ", edge);
  std::rotate(text.begin() + edge, text.begin() + start, text.begin() + seek(text, " )", start));
}

void mark_credit(std::string& text) {
  if (!is_one_of(text[skip(text, kPadding)], "-(") && !text.ends_with(kDebit.back())) text += kCredit;
}

void mark_debit(std::string& text) {
  const size_t sign = skip(text, kPadding);
  if (text[sign] == '-') {
    text[sign] = ' ';
  } else if (text[sign] == '(' && text.ends_with(')')) {
    text.erase(sign, 1).pop_back();
  } else {
    return;
  }
  text += kDebit;
}

void parenthesise(std::string& text, Opening opening) {
  const size_t sign = skip(text, " *$0123456789");
  if (text[sign] == '-') {
    text[sign] = ' ';
  } else if (!text.ends_with(kDebit.back())) {
    return;
  }
  if (text.ends_with(kDebit)) text.resize(text.size() - kDebit.size());
  text += ')';
  if (is_ascii_digit(text.front())) text.insert(0, 1, ' ');
  const size_t digit = text.find_first_of(kDigits);
  text[opening == Opening::at_digits && digit != std::string::npos ? digit - 1 : 0] = '(';
}

void blank_zeros(std::string& text, char point, bool whole_field) {
  const size_t at = seek(text, {&point, 1});
  std::replace(text.begin(), text.begin() + std::min(seek(text, kDigits.substr(1)), at), '0', ' ');
  if (at < text.size()) {
    const size_t end = skip(text, kDigits, at + 1);
    if (skip(text, "0", at + 1) == end) blank_out(text, at + 1, end);
  }
  if (whole_field && seek(text, kDigits) == text.size()) {
    blank_out(text, 0, text.size());
  } else if (at > 0 && at < text.size() && text[at - 1] == ' ') {
    text[at - 1] = '0';
  }
}

void exchange_point_and_comma(std::string& text) {
  for (char& c : text) c = c == '.' ? ',' : c == ',' ? '.' : c;
}

}  // namespace dv
