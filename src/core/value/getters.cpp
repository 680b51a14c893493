#include <cmath>

#include "core/error/raise.h"
#include "core/object/descriptor.h"
#include "core/text/text.h"
#include "core/value/access.h"

namespace dv {
namespace {

bool holds_integer(const DVvar* v) { return is_integer(v->VAR_TYPE) || v->VAR_TYPE == Type::logical; }

int expected(const char* what) {
  vgs_rte(Err::illegal_type, what);
  return 0;
}

bool is_memberless(const xObject& descriptor) {
  return descriptor.instances().empty() && descriptor.members().empty() && descriptor.variables.empty();
}

Emptiness empty_if(bool condition) { return condition ? Emptiness::empty : Emptiness::filled; }

}  // namespace

// A number out of range stays out of range: wrapped round, it would pass for another position or count.
int32_t truncate_to_int(double x) {
  if (std::isnan(x)) return 0;
  if (x <= INT32_MIN) return INT32_MIN;
  return x >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(x);
}

int32_t held_to(double x, int32_t low, int32_t high, int32_t not_a_number) {
  if (std::isnan(x)) return not_a_number;
  if (x <= low) return low;
  return x >= high ? high : static_cast<int32_t>(x);
}

int32_t low_32_bits(double x) {
  constexpr double kTwoToThe63 = 0x1p63;
  return x > -kTwoToThe63 && x < kTwoToThe63 ? static_cast<int32_t>(static_cast<int64_t>(x)) : 0;
}

char* vgsCharPtr(DVvar* v) {
  if (is_text(v->VAR_TYPE)) return v->chars();
  expected("Expected character type");
  return nullptr;
}

int32_t vgsGetInt(DVvar* v) {
  if (holds_integer(v)) return v->payload.integer;
  return is_double(v->VAR_TYPE) ? truncate_to_int(v->payload.number) : expected("Expected numeric or logical");
}

double vgsGetDouble(DVvar* v) {
  if (holds_integer(v)) return v->payload.integer;
  return is_double(v->VAR_TYPE) ? v->payload.number : expected("Expected numeric or logical");
}

bool vgsGetLogical(DVvar* v) {
  if (holds_integer(v)) return v->payload.integer != 0;
  if (is_double(v->VAR_TYPE)) return v->payload.number < 0 || v->payload.number > 0;  // NaN is false
  return expected("Expected logical or numeric");
}

Emptiness vgsIsEmpty(const DVvar* v) {
  if (v->is_nil()) return Emptiness::empty;
  if (is_text(v->VAR_TYPE)) return empty_if(vgs_isblank(v->text()));
  if (is_double(v->VAR_TYPE)) return empty_if(v->payload.number == 0);
  if (is_block(v->VAR_TYPE)) return empty_if(!v->payload.shared.routine);
  if (holds_integer(v) || v->VAR_TYPE == Type::date) return empty_if(v->payload.integer == 0);
  switch (v->VAR_TYPE) {
    case Type::array: return empty_if(v->head()->ARR_DIM == 0);
    case Type::screen: return empty_if(!v->payload.pointer);
    case Type::object: return empty_if(is_memberless(descriptor_of(v)));
    default: return Emptiness::no_rule;
  }
}

}  // namespace dv
