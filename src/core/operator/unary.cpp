#include "core/operator/unary.h"

#include "core/error/raise.h"
#include "core/operator/result.h"
#include "core/value/access.h"

namespace dv {
namespace {

using namespace operators;

enum Step : int { kUp = 1, kDown = -1 };

bool can_step(const DVvar* v) {
  switch (v->VAR_STYPE) {
    case Mode::fixed:
    case Mode::plain:
    case Mode::local:
    case Mode::bound:
    case Mode::field:
    case Mode::borrowed_field:
    case Mode::temporary: return true;
    case Mode::protected_variable:
    case Mode::protected_member: return vgs_assign_ok;
    default: return false;
  }
}

// A field's record shows what the table holds, so it is left to the write to change it.
DVvar* step_field(DVvar* field, Step step) {
  if (is_double(field->VAR_TYPE)) return set_nvar(field, field->payload.number + static_cast<int>(step), field->dec);

  const int64_t next = int64_t{field->payload.integer} + step;
  const auto wrapped = static_cast<int32_t>(next);
  if (field->VAR_TYPE == Type::date) return set_dvar(field, wrapped);
  if (wrapped != next) report_integer_overflow();
  return set_nvar(field, wrapped, field->dec);
}

DVvar* take_step(DVvar* v, Step step) {
  if (v->VAR_TYPE != Type::date && !is_numeric(v->VAR_TYPE)) {
    return vgs_rte(Err::type_mismatch, step == kUp ? "only date numerics can be auto-incremented"
                                                   : "only date numerics can be auto-decremented");
  }
  if (v->is_field()) return step_field(v, step);
  if (v->VAR_TYPE == Type::date) return store_date(v, int64_t{v->payload.integer} + step);
  if (is_integer(v->VAR_TYPE)) return store_integer(v, int64_t{v->payload.integer} + step);

  v->payload.number += static_cast<int>(step);  // keeps its width and decimals
  v->isNil = 0;
  return v;
}

DVvar* prefix(DVvar* v, Step step) { return can_step(v) ? take_step(v, step) : v; }

DVvar* postfix(DVvar* v, Step step) {
  if (!can_step(v)) return v;
  DVvar* before = cpy_var(cre_tmpvar(), v);
  return take_step(v, step) == vgs_errval ? vgs_errval : before;
}

}  // namespace

DVvar* csincu(DVvar* variable) { return prefix(variable, kUp); }
DVvar* csdecu(DVvar* variable) { return prefix(variable, kDown); }
DVvar* csuinc(DVvar* variable) { return postfix(variable, kUp); }
DVvar* csudec(DVvar* variable) { return postfix(variable, kDown); }

DVvar* csminusu(DVvar* v) {
  if (!is_calculable(v)) return vgs_rte(Err::illegal_operation, "only numerics can be negated");
  DVvar* result = result_record(v, false);
  if (!is_integer(v->VAR_TYPE)) return store_number(result, 0 - number_of(v), v->dec);  // never a negative zero

  const int32_t width = v->len;
  store_integer(result, -int64_t{v->payload.integer})->len = width;
  return result;
}

DVvar* csnotu(DVvar* v) {
  if (!is_calculable(v)) return vgs_rte(Err::illegal_operation, ".not. only on logicals");
  return number_of(v) != 0 ? vgs_false : vgs_true;
}

bool csifu(DVvar* v) {
  if (is_calculable(v)) return number_of(v) != 0;
  vgs_rte(Err::illegal_operation, "expected logical for condition");
  return false;
}

}  // namespace dv
