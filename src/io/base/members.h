// The kind of ASSIGN that the i/o classes have: it ignores what it cannot use, and answers NIL.
#pragma once

#include "core/author/class.h"

namespace dv {

constexpr Property silent(Place place, Rule accepts, void (*after)(Method&) = nullptr) {
  return {.place = place, .accepts = accepts, .after = after, .answers = Answer::nil};
}

template <class Action>
Body answering_nil(Action action) {
  return [action](Method& m) {
    action(m);
    return Value();
  };
}

inline constexpr Rule kPositive{.type = Type::number, .test = [](Value, Value n) { return n.number() > 0; }};

}  // namespace dv
