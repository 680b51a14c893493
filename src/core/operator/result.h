// For the operators alone: choosing the record that receives a result, and filling it. The record is one of the
// operands or a new temporary, so when a number or a date is stored it holds nothing that needs releasing.
#pragma once

#include <string_view>

#include "core/value/lifetime.h"

namespace dv::operators {

inline bool is_temporary(const DVvar* v) { return v->VAR_STYPE == Mode::temporary; }

inline bool changes_in_place(const DVvar* v) {
  const Mode mode = owning(v->VAR_STYPE);
  return mode == Mode::plain || mode == Mode::bound || mode == Mode::local || mode == Mode::fixed;
}

// The left operand when it may be overwritten, else the right one when it is a temporary, else a new temporary.
inline DVvar* result_record(DVvar* left, bool in_place, DVvar* right = nullptr) {
  if (is_temporary(left) || (in_place && changes_in_place(left))) return left;
  return right && is_temporary(right) ? right : cre_tmpvar();
}

// Ends an operation: a field that is its target gets the result by assignment.
inline DVvar* deliver(DVvar* result, DVvar* left, bool in_place) {
  const bool to_field = in_place && (left->is_field() || left->is_field_alias());
  return to_field && result != vgs_errval ? cpy_var(left, result) : result;
}

// Of a number or a logical.
inline double number_of(const DVvar* v) { return is_double(v->VAR_TYPE) ? v->payload.number : v->payload.integer; }
inline bool both_integers(const DVvar* a, const DVvar* b) { return is_integer(a->VAR_TYPE) && is_integer(b->VAR_TYPE); }
inline bool is_calculable(const DVvar* v) { return is_numeric_or_logical(v->VAR_TYPE); }

// An integer in such a record wraps instead of becoming a double.
inline bool keeps_type(const DVvar* v) { return owning(v->VAR_STYPE) == Mode::fixed || v->is_field(); }

constexpr bool fits_integer(double x) { return x >= INT32_MIN && x <= INT32_MAX; }

// Each answers `result`.
DVvar* store_number(DVvar* result, double x, int decimals);
DVvar* store_date(DVvar* result, int64_t day);
DVvar* store_integer(DVvar* result, int64_t n);

// `wrapped` is what 32-bit arithmetic makes of `exact`. It stands when the calculation `fits` or the type is kept.
DVvar* store_integer(DVvar* result, double exact, int32_t wrapped, bool fits);

// Warns in develop mode.
void report_integer_overflow();

// `left` followed by `right`, in `left` itself when it may be overwritten. `right` may be the text of `left`.
DVvar* concatenate(DVvar* left, std::string_view right, bool in_place);
DVvar* joined(std::string_view left, std::string_view right);  // in a new temporary
DVvar* refuse_concatenation();

}  // namespace dv::operators
