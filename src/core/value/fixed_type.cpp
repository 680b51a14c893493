// Variables that keep their type.
#include "core/error/raise.h"
#include "core/object/descriptor.h"
#include "core/value/array.h"
#include "core/value/contents.h"
#include "core/value/lifetime.h"

namespace dv {
namespace {

void make_empty_object(DVvar* v) {
  cscrearr(v, kFirstVariableElement, Fill::nil);
  cscrearr(v->head()->ARR_BUFF[kMethodTableElement], 0, Fill::nil);
  v->VAR_TYPE = Type::object;
}

// False for a type that has no empty value.
bool fill_empty(DVvar* v, Type type) {
  switch (type) {
    case Type::pointer:
    case Type::screen: move_contents(*v, {.VAR_TYPE = type}); return true;
    case Type::array: cscrearr(v, 0, Fill::nil); return true;
    case Type::block: cpy_var(v, vgs_nil_block); return true;
    case Type::text:
    case Type::short_text: move_contents(*v, *vgs_empty_str); return true;
    case Type::date: move_contents(*v, *vgs_empty_date); return true;
    case Type::logical: move_contents(*v, *vgs_false); return true;
    case Type::float_number:
    case Type::number:
    case Type::integer: move_contents(*v, {.VAR_TYPE = type, .len = kNoWidth}); return true;
    case Type::object:
    case Type::class_object: make_empty_object(v); return true;
    default: return false;
  }
}

}  // namespace

DVvar* vgsSetFixedEmpty(DVvar* v, Type type) {
  const Mode mode = std::exchange(v->VAR_STYPE, Mode::plain);
  move_contents(*v, DVvar{});
  if (fill_empty(v, type)) {
    v->VAR_STYPE = Mode::fixed;
  } else {
    v->VAR_STYPE = mode;
    v->VAR_TYPE = type;
  }
  v->isNil = 1;
  return v;
}

bool vgs_intvar_range(double x, RangeCheck check) {
  if (check != RangeCheck::always_refuse && x >= INT32_MIN && x <= INT32_MAX) return true;
  if (check != RangeCheck::silent) {
    vgs_rte(Err::developer_warning, "IntVar out of range +/- 2GB;or -2147483648 to 2147483647");
  }
  return false;
}

}  // namespace dv
