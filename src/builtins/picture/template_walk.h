// A value's text, position by position through a template.
#pragma once

#include <string>

#include "builtins/picture/picture.h"

namespace dv {

// Gives a text's template one position for each of its `length` characters, as an edit mask needs.
void fit_template(std::string& pattern, size_t length, bool inserts_literals);

// Converts the characters of `text` and puts the literals in. Each literal of `pattern` becomes its mask code.
void walk_template(Value value, const ParsedPicture& picture, std::string& pattern, std::string& text);

}  // namespace dv
