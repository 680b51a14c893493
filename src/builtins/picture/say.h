// The text of a value without a PICTURE, and dates and numbers through a template.
#pragma once

#include <string>

#include "core/author/value.h"

namespace dv {

// Whom the formatting is for. For a Get, the template also becomes its edit mask.
enum class FormatMode {
  plain = 0,        // TRANSFORM, @..SAY, DEVOUT, DISPOUT
  get_display = 1,  // a Get without the focus
  get_buffer = 2,   // a Get's edit buffer
};

// Change it with a ScopedValue.
inline FormatMode sgflag = FormatMode::plain;

// What an edit mask holds besides template characters.
enum MaskCode : char {
  kMaskEnd = 0,
  kMaskFixed = 1,        // a literal, or a character that is only shown
  kMaskInserted = 2,     // a literal that @R put in; it is no part of the value
  kMaskDateLiteral = 3,  // a separator of a date
  kMaskDay = 5,
  kMaskMonth = 6,
  kMaskYear = 7,
};

// Codes lie below every character that a template can hold.
constexpr bool is_mask_code(char c) { return c > kMaskEnd && c < '\n'; }

constexpr bool is_one_of(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

enum class SayResult {
  no_text_form = -1,  // only texts, numbers, dates and logicals have one
  formatted = 0,
  several_points = 1,     // the last "." of the template was used
  comma_in_decimals = 2,  // it became a digit position
  overflow = 4,           // the digit positions show "*"
  literals_dropped = 5,   // the number fits only without the template's literals
};

// Each fills `text` and may correct the template `pattern`, which may be empty. `width` is a Get's @S width.
SayResult dvi_say_default(Value value, std::string& pattern, std::string& text, int width = 0);
SayResult dvi_say_number(Value value, std::string& pattern, std::string& text, int width = 0);
SayResult dvi_say_date(Value value, std::string& pattern, std::string& text);

// In develop mode, raises 333 for a result that points to a poor template.
void dvi_say_warning(SayResult result);

}  // namespace dv
