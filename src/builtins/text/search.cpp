// Finding, cutting and measuring texts. NUL is an ordinary character unless a function says otherwise.
#include "core/runtime.h"
#include "core/settings.h"
#include "core/text/text.h"

namespace dv {
namespace {

bool two_texts(Args args) { return args.is_text(0) && args.is_text(1); }
bool text_and_number(Args args) { return args.is_text(0) && args.is_numeric(1); }

size_t held_to(int64_t count, std::string_view text) { return std::clamp<int64_t>(count, 0, std::ssize(text)); }

int code_of(char c) { return static_cast<unsigned char>(c); }

Value refuse_substr(Err number, const std::string& reason) {
  vgs_rte(number, "SUBSTR: " + reason);
  return vgs_empty_str;
}

}  // namespace

// AT(cPart, cText, [nStart]): the position of the first occurrence, or 0.
DV_PURE_BUILTIN(at) {
  if (!two_texts(args)) return vgs_int_zero;
  const std::string_view text = args.text(1);
  const int start = std::max(args.integer_or(2, 1), 1);
  if (start - 1 > std::ssize(text)) return vgs_zero;
  const int offset = vgs_memmem(args.text(0), text.substr(start - 1));
  return offset < 0 ? 0 : start + offset;
}

// RAT(cPart, cText): the position of the last occurrence, or 0.
DV_PURE_BUILTIN(rat) { return two_texts(args) ? vgs_strrstr(args.text(0), args.text(1)) + 1 : 0; }

// ATANYCHAR(cCharacters, cText): the first position that holds one of the characters, or 0.
DV_PURE_BUILTIN(atanychar) {
  const size_t offset = first_of(args.text_or(0, ""), args.text_or(1, ""));
  return offset == std::string_view::npos ? 0 : offset + 1;
}

// SUBSTR(cText, nStart, [nCount]): a negative start counts from the end, and 0 is 1.
DV_PURE_BUILTIN(substr) {
  if (args.count() != 2 && args.count() != 3) {
    return refuse_substr(Err::argument_count, format("has 2 or 3 arguments, not %d ", args.count()));
  }
  if (!text_and_number(args)) {
    return refuse_substr(Err::argument_type, format("argument types should be 'C, N', not '%c, %c' ",
                                                    letter(args[0].type()), letter(args[1].type())));
  }
  const std::string_view text = args.text(0);
  const int start = args.integer(1);
  const std::string_view rest = text.substr(held_to(start < 0 ? std::ssize(text) + start : start - 1, text));
  if (rest.empty() || args.count() == 2) return rest;
  if (!args[2].is_numeric_or_logical()) {
    return refuse_substr(Err::argument_type,
                         format("third argument type should be 'N', not '%c' ", letter(args[2].type())));
  }
  return rest.substr(0, held_to(args.integer(2), rest));
}

// LEFT(cText, nCount)
DV_PURE_BUILTIN(left) {
  const std::string_view text = args.text_or(0, "");
  return text.substr(0, held_to(args.integer_or(1, 0), text));
}

// RIGHT(cText, nCount)
DV_PURE_BUILTIN(right) {
  const std::string_view text = args.text_or(0, "");
  return text.substr(text.size() - held_to(args.integer_or(1, 0), text));
}

// LEN(x): of a text or an array; else 0.
DV_PURE_BUILTIN(len) {
  if (args.count() == 0 || args[0]->VAR_STYPE == Mode::undeclared) return vgs_errval;
  return args.is_text(0) ? std::ssize(args.text(0)) : args[0].size();
}

// STRLEN(cText): the length up to the first NUL, unless DV_SET("zerobyte") is on.
DV_PURE_BUILTIN(strlen) {
  const std::string_view text = args.text_or(0, "");
  return (switches[Switch::zerobyte] ? text : until_nul(text)).size();
}

// STRPEEK(cText, nPosition): the code of that character, or 0.
DV_PURE_BUILTIN(strpeek) {
  if (!text_and_number(args)) return vgs_errval;
  const std::string_view text = args.text(0);
  const int position = args.integer(1);
  if (position < 1 || position > std::ssize(text)) return vgs_zero;
  return code_of(text[position - 1]);
}

// ASC(cText): the code of the first character, or 0.
DV_PURE_BUILTIN(asc) {
  const std::string_view text = args.text_or(0, "");
  return text.empty() ? 0 : code_of(text.front());
}

}  // namespace dv
