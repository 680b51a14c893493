// Reading and writing the variable of a Get. `caller` names the method in the warnings.
#pragma once

#include <optional>

#include "forms/get/get.h"

namespace dv {

// How the variable was reached when it was last read; a write goes the same way.
enum class AccessPath { none = 0, block = 1, statement_block = 2, binding = 3, name = 4, element = 5 };

// A text, number, date or logical.
bool is_editable_value(Value value);

// A copy of the value, or nothing after a warning. It records the path and the type in the Get.
std::optional<Value> dvi_g_getvalue(Get self, const char* caller);
bool dvi_g_putvalue(Get self, Value value, const char* caller);

// _VARGETPUT(): raises nothing, and answers NIL when no path works.
Value exchange_variable(Value object, Value replacement = {});

// The Get holds the variable from now on. A mere value, or a field, leaves it unbound.
void bind_variable(Get self, Value variable);
// These answer null when there is no such place.
DVvar* bound_variable(Get self);
DVvar* named_element(Value name, Value subscripts);

}  // namespace dv
