// A class and its ancestors in one line: "CLASS _tget ALIAS get INHERIT _get".
#pragma once

#include <string>

#include "core/object/descriptor.h"

namespace dv {

// It ends in " ..." in place of the first name that would take it past `room` characters.
std::string class_text(const xObject& descriptor, size_t room = std::string::npos);

// Of a value, and short enough for a trace line. "" for null and for what is no object.
std::string vgsObjClassText(const DVvar* v);

}  // namespace dv
