// Arrays. Every holder of an array shares its head, so a change of size is seen by all.
#pragma once

#include <span>

#include "core/value/record.h"

namespace dv {

enum class Fill {
  nil = 0,          // every element is NIL
  values = 1,       // the given values, then NIL
  keep = 2,         // the present elements, then the given values, then NIL
  repeat = 3,       // deep copies of the first value
  deep_values = 4,  // deep copies of the given values, then NIL
};

// Makes `target` an array of `size` elements, or resizes the array or object that it is. `vgs_errval` after an error.
DVvar* cscrearr(DVvar* target, int size, Fill fill, std::span<DVvar* const> values = {});
DVvar* cscrearr_v(DVvar* target, DVvar* size, Fill fill, DVvar* value);

// `cpy_var`, but arrays are copied level by level. Objects and blocks stay shared.
DVvar* cpy_var_deep(DVvar* target, DVvar* source);
constexpr int kMaxArrayDepth = 256;  // deeper, as in an array that contains itself, is error 409

// Element `n`, counted from 1: the record itself. After an error `vgs_errval` and `vgs_nil` respectively.
DVvar* dget_arr(DVvar* array, int n);
DVvar* csgetarv(DVvar* array, DVvar* subscript);

}  // namespace dv
