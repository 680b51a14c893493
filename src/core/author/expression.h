// The language's operators on Values, with its type rules and errors. No operand is consumed.
// `==` is the exact comparison; `equals` is `=`, which obeys SET EXACT.
#pragma once

#include <functional>
#include <optional>

#include "core/author/value.h"
#include "core/memory/allocator.h"
#include "core/operator/operators.h"
#include "core/util/scope.h"

namespace dv {

template <class T>
concept Handle = std::derived_from<std::remove_cvref_t<T>, Value>;

template <class L, class R>
concept Operands = (Handle<L> || Handle<R>)&&std::convertible_to<L, Value>&& std::convertible_to<R, Value>;

// True for a C++ value: the temporary that it converts to is seen by nobody else.
template <class T>
constexpr bool kExpendable = !Handle<T> && !std::convertible_to<T, DVvar*>;

// Stores the result of a compound assignment, unless the operator refused or already wrote it into the place, where
// the assignment would do nothing.
inline Var store_result(Var place, Value result) {
  return result.is_error() || result.record() == place.record() ? place : place = result;
}

template <class T>
DVvar* operand(T&& value) {
  DVvar* record = Value(value);
  return !kExpendable<T> && record->VAR_STYPE == Mode::temporary ? copy_to_tmpvar(record) : record;
}

#define DV_ARITHMETIC(op, routine)                                                                   \
  template <class L, class R>                                                                        \
  requires Operands<L, R> Value operator op(L&& left, R&& right) {                                   \
    return routine(operand(std::forward<L>(left)), operand(std::forward<R>(right)), false);          \
  }                                                                                                  \
  template <std::convertible_to<Value> R>                                                            \
  Var operator op##=(Var place, R&& right) {                                                         \
    return store_result(place, routine(place, operand(std::forward<R>(right)), !place->is_field())); \
  }

DV_ARITHMETIC(+, csuaddu)
DV_ARITHMETIC(-, csusubu)
DV_ARITHMETIC(*, csumulu)
DV_ARITHMETIC(/, csudivu)
DV_ARITHMETIC(%, csumodu)
#undef DV_ARITHMETIC

template <class T>
concept CppNumber = WholeNumber<T> || std::floating_point<T>;

// An operand of a comparison, which only reads its operands.
template <class T>
class Compared : Pinned {
 public:
  explicit Compared(const T& operand) : record_(Value(operand)) {}
  operator DVvar*() const { return record_; }

 private:
  DVvar* record_;
};

// A C++ number needs no temporary there: it stands in a record on the C++ stack, with the contents of the temporary
// that it would convert to. While a trace that shows records or temporaries, or the allocation log, is on, it is that
// temporary, so that they show what they always did.
template <CppNumber N>
class Compared<N> : Pinned {
 public:
  explicit Compared(N n) : contents_(stacked(n)) {
    if (shows_records()) record_ = Value(n);
  }
  operator DVvar*() const { return record_; }

  // Whether a trace or the allocation log would see the temporary.
  static bool shows_records() { return looks_on(Looking::temporaries); }

 private:
  static DVvar stacked(N n) {
    DVvar contents;
    if constexpr (WholeNumber<N>) {
      contents = integer_contents(static_cast<int64_t>(n));
    } else {
      contents = number_record(static_cast<double>(n));
    }
    contents.VAR_STYPE = Mode::temporary;
    contents.VAR_LINKS = 1;
    contents.level = vgs_call_depth;
    return contents;
  }

  DVvar contents_;
  DVvar* record_ = &contents_;
};

// The number that a value holds, where a comparison with a C++ number may order the two in place; nothing for any
// other value, and while the record of the C++ number would show.
template <class N>
inline std::optional<double> number_beside(const Value& value) {
  const DVvar* record = value;
  if (!is_numeric(record->VAR_TYPE) || record->VAR_STYPE == Mode::undeclared || Compared<N>::shows_records())
    return std::nullopt;
  return is_double(record->VAR_TYPE) ? record->payload.number : static_cast<double>(record->payload.integer);
}

// The C++ number as the record that stands for it holds it.
template <class N>
double as_compared(N n) {
  if constexpr (WholeNumber<N>) return static_cast<double>(static_cast<int64_t>(n));
  return static_cast<double>(n);
}

// The fast layer of a comparison of a number with a C++ number: both are ordered as doubles, as the routine orders two
// numbers, without even the record on the stack. Nothing for any other pair, which goes the general way with its
// refusals and traces.
template <class Test, class L, class R>
std::optional<bool> ordered_in_place(const L& left, const R& right) {
  if constexpr (Handle<L> && CppNumber<R>) {
    if (const std::optional<double> x = number_beside<R>(left)) return Test()(*x, as_compared(right));
  } else if constexpr (CppNumber<L> && Handle<R>) {
    if (const std::optional<double> x = number_beside<L>(right)) return Test()(as_compared(left), *x);
  }
  return std::nullopt;
}

#define DV_COMPARISON(op, routine, test)                                                            \
  template <class L, class R>                                                                       \
  requires Operands<const L&, const R&>                                                             \
  bool operator op(const L& left, const R& right) {                                                 \
    if (const std::optional<bool> in_place = ordered_in_place<test>(left, right)) return *in_place; \
    return Value(routine(Compared<L>(left), Compared<R>(right))).is_true();                         \
  }

DV_COMPARISON(==, csueequu, std::equal_to<>)
DV_COMPARISON(<, csultu, std::less<>)
DV_COMPARISON(<=, csulequ, std::less_equal<>)
DV_COMPARISON(>, csugtu, std::greater<>)
DV_COMPARISON(>=, csugequ, std::greater_equal<>)
#undef DV_COMPARISON

inline bool equals(Value left, Value right) { return values_equal(left, right); }

}  // namespace dv
