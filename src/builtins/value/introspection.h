// The C++ forms of the built-ins that tell what a value or a name is.
#pragma once

#include <string>
#include <string_view>

#include "core/value/record.h"

namespace dv {

// The second argument of VALTYPE().
enum class TypeDetail { by_switches = 0, exact = 1, plain = 2, mode = 3 };

// VALTYPE(): "C", "N", "U" and so on.
std::string type_letters(const DVvar* v, TypeDetail detail = TypeDetail::by_switches);

// ISFUNCTION().
bool vgsIsFunctionName(std::string_view name);

// ISOBJCLASS(v, name), or the list ISOBJCLASS(v) when the name is empty. .F. for what is no object.
DVvar* vgsIsObjClass(DVvar* v, std::string_view name);

// In upper case; empty for what is no object.
std::string vgsObjClassName(const DVvar* v);

}  // namespace dv
