#include "core/author/value.h"

#include "core/object/name_cache.h"
#include "core/object/receiver.h"

namespace dv {

Value make_pointer(void* pointer) { return set_pvar(cre_tmpvar(), pointer); }
Value make_array(int size) { return cscrearr(cre_tmpvar(), size, Fill::nil); }

bool Value::is_a(std::string_view class_name) const { return descriptor_of(record_).inherits(class_name); }

int32_t Value::integer_within(int32_t low, int32_t high, int32_t fallback) const {
  return is_numeric() ? held_to(number(), low, high, fallback) : fallback;
}

std::string_view Value::text_of_another_type() const { return vgsCharPtr(record_) ? record_->text() : ""; }

Var Value::append(Value element) const {
  if (!is_array()) return (*this)[1];  // raises the error
  DVvar* const values[] = {element};
  if (cscrearr(record_, size() + 1, Fill::keep, values) == vgs_errval) return Var(vgs_errval);
  return Var(record_->head()->ARR_BUFF[size() - 1]);
}

void Value::resize(int size) const { cscrearr(record_, size, Fill::keep); }

Var Value::operator[](Ivar variable) const {
  const int element = cached_variable(variable, descriptor_of(record_));
  if (element != kNotFound && element < record_->head()->ARR_DIM) return Var(record_->head()->ARR_BUFF[element]);
  if (require_object(record_)) report_missing_member(Err::illegal_instance, "instance", record_, variable.name);
  return Var(add_tmpvar(cre_var(Mode::plain, Type::nil)));
}

Var& Var::operator=(Value value) {
  if (DVvar* stored = cpy_var(record_, value); stored != vgs_errval) record_ = stored;
  return *this;
}

}  // namespace dv
