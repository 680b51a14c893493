// Asking an object of any class what it has.
#pragma once

#include "core/author/call.h"

namespace dv {

// The kinds of ISOBJPROPERTY().
enum class MemberQuery { variable = 1, access = 2 };

inline bool has_member(Value object, MemberQuery kind, const char* name) {
  return call("isobjproperty", object, kind, name).is_true();
}

// The value of an instance variable or ACCESS that the object need not have; NIL without it.
inline Value optional_member(Value object, const char* name) {
  const bool present = has_member(object, MemberQuery::variable, name) || has_member(object, MemberQuery::access, name);
  return present ? get(object, std::string_view(name)) : Value();
}

}  // namespace dv
