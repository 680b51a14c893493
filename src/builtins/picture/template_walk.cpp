#include "builtins/picture/template_walk.h"

#include <algorithm>
#include <utility>

#include "core/language/language.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr size_t kYesOrNoLetter = 2;  // its place among the letters for true, and among those for false

// The template characters that are no literals for this type.
std::string_view symbols_for(Value value) {
  if (value.is_text()) return "X!9#ABNY^";
  if (value.is_numeric()) return "X!9#$*,.";
  return value.is_date() ? "X!9#.-/" : "X!ABLY";
}

bool is_logical_letter(char c) { return is_one_of(c, yes_letters()) || is_one_of(c, no_letters()); }

bool is_literal(Value value, char symbol, char shown) {
  if (symbol == 'Y' && value.is_text()) return sgflag == FormatMode::plain && !is_logical_letter(shown);
  return !is_mask_code(symbol) && !is_one_of(symbol, symbols_for(value));
}

char converted(Value value, char symbol, char shown) {
  if (symbol == '!') return vgsNatUpper(shown);
  if (symbol == 'L' && is_logical_letter(shown)) return is_one_of(shown, yes_letters()) ? 'T' : 'F';
  if (symbol == 'Y' && value.is_logical()) {
    const std::string_view letters = value.logical() ? yes_letters() : no_letters();
    if (letters.size() > kYesOrNoLetter) return letters[kYesOrNoLetter];
  }
  return shown;
}

// Shows a number's "$" or "*" once, and with `fill` also in the blanks behind it. True when the text had to grow.
bool place_mark(std::string& text, char mark, bool fill) {
  size_t at = text.find(mark);
  if (at == std::string::npos) at = text.find(' ');
  if (at == std::string::npos) {
    text.insert(0, 1, mark);
    return true;
  }
  text[at] = mark;
  while (fill && ++at < text.size() && text[at] == ' ') text[at] = mark;
  return false;
}

// With @R a text moves aside for each literal of the template that falls within it: a blank where the literal will
// stand, and the text's characters in order at the other places.
std::string with_room_for_literals(Value value, std::string_view pattern, std::string_view text) {
  std::string spread;
  size_t next = 0;
  for (const char position : pattern) {
    if (next == text.size()) break;
    spread += is_literal(value, vgsNatUpper(position), text[next]) ? ' ' : text[next++];
  }
  return spread.append(text.substr(next));
}

}  // namespace

void fit_template(std::string& pattern, size_t length, bool inserts_literals) {
  if (pattern.size() < length) pattern.resize(length, 'X');
  if (!inserts_literals) return;
  size_t taken = 0, end = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (is_one_of(vgsNatUpper(pattern[i]), "9!#ANX\1") && ++taken == length) end = i + 1;
  }
  if (taken < length) pattern.append(length - taken, 'X');
  if (taken > length) pattern.resize(end);
}

void walk_template(Value value, const ParsedPicture& picture, std::string& pattern, std::string& text) {
  const bool inserts = (picture.options.flags & kPictureInsertsLiterals) && value.is_text();
  if (inserts) text = with_room_for_literals(value, pattern, text);
  const bool without_stars = !is_one_of('*', pattern);  // the walk changes no "*" of a number's template
  size_t at = 0;
  for (char& position : pattern) {
    const bool past_end = at >= text.size();
    if (past_end && picture.options.flags == 0) break;
    if (past_end) text += ' ';

    const char symbol = vgsNatUpper(position);
    if (is_literal(value, symbol, text[at])) {
      text[at] = std::exchange(position, inserts ? kMaskInserted : kMaskFixed);
    } else if (symbol == '^') {
      position = kMaskFixed;
    } else if (symbol == '$' || symbol == '*') {
      if (place_mark(text, symbol, picture.fill && (symbol == '*' || without_stars))) ++at;
    } else {
      text[at] = converted(value, symbol, text[at]);
    }
    ++at;
  }
}

}  // namespace dv
