#include "core/operator/result.h"

#include <algorithm>

#include "core/error/raise.h"
#include "core/value/access.h"
#include "core/value/contents.h"

namespace dv::operators {
namespace {

constexpr int kDateWidth = 8;

DVvar* retyped(DVvar* result, Type type, int width, int decimals) {
  result->VAR_TYPE = type;
  result->len = width;
  result->dec = static_cast<uint8_t>(decimals);
  result->isNil = 0;
  return result;
}

}  // namespace

DVvar* store_number(DVvar* result, double x, int decimals) {
  result->payload.number = x;
  return retyped(result, Type::number, kNoWidth, decimals);
}

DVvar* store_date(DVvar* result, int64_t day) {
  result->payload.integer = static_cast<int32_t>(day);
  return retyped(result, Type::date, kDateWidth, 0);
}

DVvar* store_integer(DVvar* result, int64_t n) {
  const auto wrapped = static_cast<int32_t>(n);
  return store_integer(result, static_cast<double>(n), wrapped, wrapped == n);
}

DVvar* store_integer(DVvar* result, double exact, int32_t wrapped, bool fits) {
  if (!fits) {
    if (!keeps_type(result)) return store_number(result, exact, 0);
    keep_past_error(result);
    report_integer_overflow();
  }
  result->payload.integer = wrapped;
  return retyped(result, Type::integer, kNoWidth, 0);
}

void report_integer_overflow() {
  if (develop_mode()) vgs_intvar_range(0, RangeCheck::always_refuse);
}

DVvar* joined(std::string_view left, std::string_view right) {
  DVvar* result = cre_tmpvar();
  char* characters = resize_text(result, left.size() + right.size());
  if (!characters) return vgs_errval;
  std::copy(right.begin(), right.end(), std::copy(left.begin(), left.end(), characters));
  return result;
}

DVvar* concatenate(DVvar* left, std::string_view right, bool in_place) {
  const std::string_view present = left->text();
  if (!is_temporary(left) && !(in_place && changes_in_place(left))) return joined(present, right);

  const bool doubling = right.data() == present.data();
  char* characters = resize_text(left, present.size() + right.size());
  if (!characters) return vgs_errval;
  std::copy_n(doubling ? characters : right.data(), right.size(), characters + present.size());
  return left;
}

DVvar* refuse_concatenation() { return vgs_rte(Err::type_mismatch, "strings can only be concatenated to strings"); }

}  // namespace dv::operators
