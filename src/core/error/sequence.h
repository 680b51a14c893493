// BEGIN SEQUENCE and BREAK. BREAK is the one thing in the runtime that unwinds the C++ stack.
#pragma once

#include <optional>

#include "core/author/value.h"
#include "core/util/scope.h"

namespace dv {

struct Break {
  Held value;
};

inline int open_sequences = 0;

// Outside any sequence this is error 335, and the program ends.
[[noreturn]] void break_sequence(Value value = {});

// Runs `body`. Answers the value of the BREAK that ended it, or nothing when it ran to its end.
template <class Body>
std::optional<Value> begin_sequence(Body&& body) {
  const int mark = tmpvar_cnt;
  try {
    ScopedValue inside(open_sequences, open_sequences + 1);
    body();
    return std::nullopt;
  } catch (const Break& taken) {
    return keep_result(mark, taken.value);
  }
}

// For code that runs from a destructor or under a library's frames: a BREAK ends `body` and goes no further.
template <class Body>
void without_break(Body&& body) noexcept {
  try {
    body();
  } catch (const Break&) {
  }
}

}  // namespace dv
