// + and - on texts, dates and numbers.
#include <algorithm>

#include "core/error/raise.h"
#include "core/operator/operators.h"
#include "core/operator/result.h"
#include "core/text/text.h"
#include "core/value/access.h"
#include "core/value/contents.h"

namespace dv {
namespace {

using namespace operators;

bool is_date(const DVvar* v) { return v->VAR_TYPE == Type::date; }
int64_t whole(const DVvar* v) { return v->payload.integer; }
int wider_decimals(const DVvar* a, const DVvar* b) { return std::max(a->dec, b->dec); }

void warn_of_logicals(DVvar* left, DVvar* right, const char* warning) {
  if (left->VAR_TYPE != Type::logical && right->VAR_TYPE != Type::logical) return;
  keep_past_error(left);
  keep_past_error(right);
  vgs_rte(Err::developer_warning, warning);
}

DVvar* sum(DVvar* left, DVvar* right, bool in_place) {
  const auto result = [&] { return result_record(left, in_place, right); };
  if (is_text(left->VAR_TYPE)) {
    return is_text(right->VAR_TYPE) ? concatenate(left, right->text(), in_place) : refuse_concatenation();
  }
  if (is_date(left)) {
    if (!is_calculable(right)) return vgs_rte(Err::type_mismatch, "date can only be added to numeric");
    return store_date(result(), whole(left) + vgsGetInt(right));
  }
  if (!is_calculable(left)) return vgs_rte(Err::type_mismatch, "only strings, dates or numerics can be added");
  if (is_date(right)) return store_date(result(), whole(right) + vgsGetInt(left));
  if (!is_calculable(right)) return vgs_rte(Err::type_mismatch, "only dates or numerics can be added to numerics");

  if (!is_double(left->VAR_TYPE) && !is_double(right->VAR_TYPE)) {
    return store_integer(result(), whole(left) + whole(right));
  }
  return store_number(result(), number_of(left) + number_of(right), wider_decimals(left, right));
}

// The trailing blanks of the left text move to the end.
DVvar* text_difference(DVvar* left, DVvar* right, bool in_place) {
  if (!is_text(right->VAR_TYPE)) return refuse_concatenation();
  const size_t length = left->text().size();
  const size_t filled = right_trimmed(left->text()).size();

  DVvar* result = concatenate(left, right->text(), in_place);
  if (result == vgs_errval) return result;
  char* characters = result->chars();
  std::rotate(characters + filled, characters + length, characters + result->text().size());
  return result;
}

DVvar* date_difference(DVvar* left, DVvar* right, bool in_place) {
  if (!is_date(right) && !is_numeric(right->VAR_TYPE)) {
    return vgs_rte(Err::type_mismatch, "only date or numerics can be subtracted from date");
  }
  DVvar* result = result_record(left, in_place, right);
  if (is_date(right)) return store_integer(result, whole(left) - whole(right));
  return store_date(result, whole(left) - vgsGetInt(right));
}

DVvar* difference(DVvar* left, DVvar* right, bool in_place) {
  if (is_text(left->VAR_TYPE)) return text_difference(left, right, in_place);
  if (is_date(left)) return date_difference(left, right, in_place);
  if (!is_calculable(left))
    return vgs_rte(Err::type_mismatch, "only strings, dates or numerics can be subtracted from");
  if (!is_calculable(right)) return vgs_rte(Err::type_mismatch, "only numerics can be subtracted from numerics");

  DVvar* result = result_record(left, in_place, right);
  const bool from_integer = !is_double(left->VAR_TYPE);
  if (from_integer && is_integer(right->VAR_TYPE)) return store_integer(result, whole(left) - whole(right));

  const double x = number_of(left) - number_of(right);
  const bool overflowed = from_integer && !fits_integer(x) && !keeps_type(result);
  return store_number(result, x, overflowed ? 0 : wider_decimals(left, right));
}

}  // namespace

DVvar* csuaddu(DVvar* left, DVvar* right, bool in_place) {
  // Two integers, as a counter and its step are, pass none of the tests that the types of a sum take.
  if (both_integers(left, right)) {
    return deliver(store_integer(result_record(left, in_place, right), whole(left) + whole(right)), left, in_place);
  }
  warn_of_logicals(left, right, "addition on logicals");
  return deliver(sum(left, right, in_place), left, in_place);
}

DVvar* csusubu(DVvar* left, DVvar* right, bool in_place) {
  warn_of_logicals(left, right, "subtraction on logicals");
  return deliver(difference(left, right, in_place), left, in_place);
}

}  // namespace dv
