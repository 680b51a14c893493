// +, - and * with a literal operand.
#include <algorithm>
#include <functional>

#include "core/error/raise.h"
#include "core/operator/literal_forms.h"
#include "core/operator/result.h"
#include "core/settings.h"
#include "core/value/access.h"

namespace dv {
namespace {

using namespace operators;

struct NumberLiteral {
  double x;
  int decimals;
};

// `operation(v, literal)`. An integer stays one beside a whole literal, and beside any when its type is fixed.
template <class Operation>
DVvar* calculate(DVvar* v, NumberLiteral literal, int result_decimals, bool in_place, Operation operation) {
  DVvar* result = result_record(v, in_place);
  const double exact = operation(number_of(v), literal.x);
  if (is_integer(v->VAR_TYPE) && (literal.decimals == 0 || keeps_type(result))) {
    const int64_t whole = operation(int64_t{v->payload.integer}, int64_t{truncate_to_int(literal.x)});
    store_integer(result, exact, static_cast<int32_t>(whole), fits_integer(exact) && fits_integer(literal.x));
  } else {
    store_number(result, exact, result_decimals);
  }
  return deliver(result, v, in_place);
}

// v + literal, for a date or a number.
DVvar* advance(DVvar* v, NumberLiteral literal, bool in_place) {
  if (v->VAR_TYPE != Type::date) {
    return calculate(v, literal, std::max<int>(literal.decimals, v->dec), in_place, std::plus());
  }
  const int64_t day = int64_t{v->payload.integer} + truncate_to_int(literal.x);
  return deliver(store_date(result_record(v, in_place), day), v, in_place);
}

bool can_advance(const DVvar* v) { return v->VAR_TYPE == Type::date || is_numeric(v->VAR_TYPE); }

}  // namespace

DVvar* csuaddc(DVvar* left, std::string_view right, bool in_place) {
  if (!is_text(left->VAR_TYPE)) return refuse_concatenation();
  return deliver(concatenate(left, right, in_place), left, in_place);
}

DVvar* cscaddu(std::string_view left, DVvar* right) {
  return is_text(right->VAR_TYPE) ? joined(left, right->text()) : refuse_concatenation();
}

DVvar* csnaddu(double x, int decimals, DVvar* v, bool in_place) {
  if (!can_advance(v)) return vgs_rte(Err::type_mismatch, "only dates/numerics can be added to numerics");
  return advance(v, {x, decimals}, in_place);
}

DVvar* csusubn(DVvar* v, double x, int decimals, bool in_place) {
  if (!can_advance(v)) return vgs_rte(Err::illegal_operation, "numerics can only be subtracted from dates or numerics");
  return advance(v, {-x, decimals}, in_place);
}

DVvar* csnsubu(double x, int decimals, DVvar* v) {
  if (!is_calculable(v)) return vgs_rte(Err::illegal_operation, "subtraction only on numerics");
  const auto from_literal = [](auto value, auto literal) { return literal - value; };
  return calculate(v, {x, decimals}, std::max<int>(decimals, v->dec), false, from_literal);
}

DVvar* csnmulu(double x, int decimals, DVvar* v, bool in_place) {
  if (!is_calculable(v)) return vgs_rte(Err::illegal_operation, "only numerics can be multiplied");
  if (decimals == kDefaultDecimals) decimals = settings.decimals;
  return calculate(v, {x, decimals}, decimals + v->dec, in_place, std::multiplies());
}

}  // namespace dv
