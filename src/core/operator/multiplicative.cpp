// *, /, % and ^, with the literal forms of / and %.
#include <cmath>

#include "core/error/raise.h"
#include "core/operator/literal_forms.h"
#include "core/operator/operators.h"
#include "core/operator/result.h"
#include "core/settings.h"
#include "core/value/access.h"

namespace dv {
namespace {

using namespace operators;

constexpr const char* kNotDivisible = "only numerics can be divided";
constexpr const char* kByZero = "attempted division by zero";

DVvar* refuse(const char* text) { return vgs_rte(Err::illegal_operation, text); }

DVvar* zero_after(Err number, const char* text) {
  vgs_rte(number, text);
  return vgs_zero;
}

// `spare` is a second operand that may take the result.
DVvar* quotient(double dividend, double divisor, DVvar* target, bool in_place, DVvar* spare = nullptr) {
  if (divisor == 0) return zero_after(Err::developer_warning, kByZero);
  DVvar* result = result_record(target, in_place, spare);
  return deliver(store_number(result, dividend / divisor, settings.decimals), target, in_place);
}

DVvar* remainder_of(DVvar* dividend, double divisor, bool in_place, DVvar* spare = nullptr) {
  if (divisor == 0) return zero_after(Err::illegal_field_value, kByZero);
  DVvar* result = result_record(dividend, in_place, spare);
  if (spare && both_integers(dividend, spare)) {
    store_integer(result, int64_t{dividend->payload.integer} % spare->payload.integer);
  } else {
    store_number(result, std::fmod(number_of(dividend), divisor), settings.decimals);
  }
  return deliver(result, dividend, in_place);
}

}  // namespace

DVvar* csumulu(DVvar* left, DVvar* right, bool in_place) {
  if (!is_calculable(left) || !is_calculable(right)) return refuse("only numerics can be multiplied");
  DVvar* result = result_record(left, in_place, right);
  if (both_integers(left, right)) {
    store_integer(result, int64_t{left->payload.integer} * right->payload.integer);
  } else {
    store_number(result, number_of(left) * number_of(right), left->dec + right->dec);
  }
  return deliver(result, left, in_place);
}

DVvar* csudivu(DVvar* left, DVvar* right, bool in_place) {
  if (!is_calculable(left)) return refuse(kNotDivisible);
  if (!is_calculable(right)) return refuse("only numerics can be divided, parameter 2");
  return quotient(number_of(left), number_of(right), left, in_place, right);
}

DVvar* csudivn(DVvar* v, double x, bool in_place) {
  return is_calculable(v) ? quotient(number_of(v), x, v, in_place) : refuse(kNotDivisible);
}

DVvar* csndivu(double x, DVvar* v) {
  return is_calculable(v) ? quotient(x, number_of(v), v, false) : refuse(kNotDivisible);
}

DVvar* csumodu(DVvar* left, DVvar* right, bool in_place) {
  if (!is_calculable(left) || !is_calculable(right)) return zero_after(Err::illegal_operation, kNotDivisible);
  return remainder_of(left, number_of(right), in_place, right);
}

DVvar* csumodn(DVvar* v, double x, bool in_place) {
  if (!is_calculable(v)) return zero_after(Err::illegal_operation, "only numerics can be moduloed");
  return remainder_of(v, x, in_place);
}

DVvar* csupowu(DVvar* left, DVvar* right, bool in_place) {
  if (!is_calculable(left) || !is_calculable(right)) return refuse("only numerics can be potentiated");
  const double power = std::pow(number_of(left), number_of(right));
  DVvar* result = result_record(left, in_place, right);
  if (both_integers(left, right)) {
    store_integer(result, power, truncate_to_int(power), fits_integer(power));
  } else {
    store_number(result, power, settings.decimals);
  }
  return deliver(result, left, in_place);
}

}  // namespace dv
