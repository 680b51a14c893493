// What the function letters of a PICTURE do to the text of a number.
#pragma once

#include <string>

namespace dv {

// @B
void justify_left(std::string& text);

// @C: " CR" behind a number that is not negative.
void mark_credit(std::string& text);

// @X: " DB" behind a negative number, in place of its sign or parentheses.
void mark_debit(std::string& text);

// @( and @), for a negative number.
enum class Opening { at_edge, at_digits };
void parenthesise(std::string& text, Opening opening);

// @Z. With `whole_field`, zero leaves nothing at all, not even the point.
void blank_zeros(std::string& text, char point, bool whole_field);

// @E
void exchange_point_and_comma(std::string& text);

}  // namespace dv
