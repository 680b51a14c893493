#pragma once

#include "core/author/value.h"
#include "core/settings.h"

namespace dv {

// The CoordUnit that an argument asks for: .T. is pixels, .F. rows and columns; what is no unit means SET 201's.
inline int vgsIoCheckUnit(Value unit) {
  if (unit.is_logical()) return unit.logical() ? kUnitPixel : kUnitNone;
  const int number = unit.integer_or(-1);
  return number >= kUnitNone && number <= kUnitDot ? number : settings.coord_unit;
}

}  // namespace dv
