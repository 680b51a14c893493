#pragma once

#include "core/value/record.h"

namespace dv {

// Whether two values can be compared: they are of one type, both texts, or both numbers or logicals.
inline bool vgsSameTypeClass(const DVvar* a, const DVvar* b) {
  const Type left = a->VAR_TYPE, right = b->VAR_TYPE;
  return left == right || (is_text(left) && is_text(right)) ||
         (is_numeric_or_logical(left) && is_numeric_or_logical(right));
}

}  // namespace dv
