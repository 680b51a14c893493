// Calling functions, sending messages and evaluating blocks, by name and with C++ values.
// Arguments go by value, so the callee cannot change or consume what the caller still sees; `by_ref` lends a place.
// The answer is a value of its own, and the only temporary that the call leaves behind.
#pragma once

#include <array>
#include <bit>

#include "core/author/args.h"
#include "core/author/expression.h"
#include "core/frame/frame.h"
#include "core/startup/end_state.h"

namespace dv {

struct Reference {
  DVvar* place;
};
inline Reference by_ref(Var place) { return {place}; }

template <class T>
DVvar* pass(T&& argument) {
  if constexpr (std::same_as<std::remove_cvref_t<T>, Reference>) {
    return argument.place;
  } else if constexpr (WholeNumber<std::remove_cvref_t<T>>) {
    return make_integer_in_place(static_cast<int64_t>(argument));  // always a temporary of its own
  } else {
    // A C++ value converts to a temporary of its own, or to a constant, as a logical does, which gets a copy.
    DVvar* record = Value(argument);
    return kExpendable<T> && record->VAR_STYPE == Mode::temporary ? record : copy_to_tmpvar(record);
  }
}

// The arguments of one call, and the temporaries mark from before they were made.
template <size_t N>
struct Passed {
  template <class... A>
  explicit Passed(A&&... arguments) : records{pass(std::forward<A>(arguments))...} {}

  operator Args() { return {N, records.data()}; }
  Value answer(Value result) const { return keep_result(mark, result); }

  // The answer of a call of a built-in: of one without arguments through keep_call_answer; else in place, one that
  // sits right above the arguments, where they all go at once, as the C++ numbers and texts that a call is given do,
  // takes the place of the first of them, as keep_result puts it, and any other goes to keep_result. Inline into each
  // form of call, which then keeps the mark in place for it.
  Value call_answer(DVvar* result) {
    if constexpr (N == 0) {
      return keep_call_answer(mark, result);
    } else {
      DVvar** const places = &temporaries_stack[mark];  // the arguments' and then the answer's, while nothing is run
      if (!is_right_above_arguments(places, result)) return keep_result(mark, result);
      if (own_nothing_alone(places)) {
        for (size_t i = 0; i < N; ++i) recycle_at_once(places[i]);
      } else if (!released_at_once(places, N)) {
        return keep_result(mark, result);
      }
      for (size_t i = 1; i <= N; ++i) places[i] = nullptr;
      places[0] = result;
      tmpvar_cnt = mark + 1;
      return result;
    }
  }
  bool is_right_above_arguments(DVvar* const* places, const DVvar* result) const {
    return result->VAR_STYPE == Mode::temporary && tmpvar_cnt == mark + static_cast<int>(N) + 1 &&
           places[N] == result && recycling_at_once();
  }
  // Numbers alone, as most calls are given, go back to the pool without a call.
  static bool own_nothing_alone(DVvar* const* places) {
    for (size_t i = N; i-- > 0;) {  // from the last: a text, as FIELDPUT is given one, mostly comes last
      if (!places[i] || !owns_nothing_alone(places[i])) return false;
    }
    return true;
  }

  int mark = tmpvar_cnt;
  std::array<DVvar*, N> records;
};
template <class... A>
Passed(A&&...) -> Passed<sizeof...(A)>;

// A receiver that its caller keeps alive and unchanged until the message returns: a plain record of the caller's own,
// which no assignment reaches. The message borrows it as self, where any other receiver goes by a copy.
struct Kept {
  DVvar* record;
};

// The functions that calls by a literal name found, direct-mapped by the literal's address, whose low bits tell apart
// the literals that lie side by side. The size is a power of two, so that the slot is a mask of the address. A slot
// holds only a function that was found: a slot whose name matches needs no test of its function.
struct CachedFunction {
  const char* name;
  Function function;
};
inline std::array<CachedFunction, 1024> cached_functions = {};
static_assert(std::has_single_bit(cached_functions.size()));

inline CachedFunction& cache_slot(const Name& name) {
  return cached_functions[reinterpret_cast<uintptr_t>(name.text().data()) & (cached_functions.size() - 1)];
}

// Null where the cache does not hold the function.
inline const CachedFunction* entry_in_cache(const Name& name) {
  if (!name.is_literal()) return nullptr;
  const CachedFunction& entry = cache_slot(name);
  return entry.name == name.text().data() ? &entry : nullptr;
}

// The look-up of a function that the cache does not hold, which keeps it there when it was found, and the call. Once
// the end of the program has been touched, every call goes this way, and a request for the end that waits is first
// served here, as at a statement.
Value call_looked_up(const Name& function, Args args);

// The `_with` forms hand an argument vector on as it is. A function's name goes by reference, as the caller holds it.
// Inline: every call by name from C++ passes here, and the cache mostly holds the function.
inline Value call_with(const Name& function, Args args) {
  const CachedFunction* cached = end_untouched() ? entry_in_cache(function) : nullptr;
  if (!cached) return call_looked_up(function, args);
  return cssimplf(cached->function, args.count(), args.vector());
}
Value send_with(Value object, Name message, Args args);  // `args` lack self
Value send_with(Kept object, Name message, Args args);
Value eval_with(Value block, Args args);

// An unknown function raises 308 and gives NIL.
// A built-in's answer mostly needs nothing more of keep_result, which Passed::call_answer sees in place.
template <class... A>
Value call(const Name& function, A&&... arguments) {
  Passed<sizeof...(A)> passed(std::forward<A>(arguments)...);
  return passed.call_answer(call_with(function, passed));
}

// `object` is a Value or Kept.
template <class Receiver, class... A>
Value send(const Receiver& object, Name message, A&&... arguments) {
  Passed<sizeof...(A)> passed(std::forward<A>(arguments)...);
  return passed.answer(send_with(object, message, passed));
}

template <class... A>
Value eval(Value block, A&&... arguments) {
  Passed<sizeof...(A)> passed(std::forward<A>(arguments)...);
  return passed.answer(eval_with(block, passed));
}

// `object:name` and `object:name := value`, through ACCESS and ASSIGN where the class has them.
Value get(Value object, Name property);
Value put(Value object, Name property, Value value);

bool is_function(Name function);
bool understands(Value object, Name message);  // false, silently, for what is no object

}  // namespace dv
