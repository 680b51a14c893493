// The language's operators on Values, with its type rules and errors. No operand is consumed.
// `==` is the exact comparison; `equals` is `=`, which obeys SET EXACT.
#pragma once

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

// Stores the result of a compound assignment, unless the operator refused.
inline Var store_result(Var place, Value result) { return result.is_error() ? place : place = result; }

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
template <class N>
requires WholeNumber<N> || std::floating_point<N>
class Compared<N> : Pinned {
 public:
  explicit Compared(N n) : contents_(stacked(n)) {
    if ((kTraceRecords | kTraceLinks | kTraceTemporaries).on() || logging_allocations) record_ = Value(n);
  }
  operator DVvar*() const { return record_; }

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

#define DV_COMPARISON(op, routine)                                          \
  template <class L, class R>                                               \
  requires Operands<const L&, const R&>                                     \
  bool operator op(const L& left, const R& right) {                         \
    return Value(routine(Compared<L>(left), Compared<R>(right))).is_true(); \
  }

DV_COMPARISON(==, csueequu)
DV_COMPARISON(<, csultu)
DV_COMPARISON(<=, csulequ)
DV_COMPARISON(>, csugtu)
DV_COMPARISON(>=, csugequ)
#undef DV_COMPARISON

inline bool equals(Value left, Value right) { return Value(csuequu(left, right)).is_true(); }

}  // namespace dv
