// What the dispatch of messages and the access to instance variables share.
#pragma once

#include "core/error/numbers.h"
#include "core/object/descriptor.h"

namespace dv {

bool require_object(const DVvar* v);  // raises 317 for anything else

// Null when there is none. With `super` the search starts above the class of the running method.
const Routine* find_member(const DVvar* object, std::string_view name, MemberKind kind, bool super);

// Raises the error and answers NIL.
DVvar* report_missing_member(Err error, const char* what, const DVvar* object, std::string_view name);

}  // namespace dv
