#pragma once

#include "core/frame/frame.h"

namespace dv {

// The variable itself; for a native number a temporary, with these decimals when it is a floating one. "" for an
// unknown kind.
DVvar* value_of(const NamedVariable& entry, int decimals);

}  // namespace dv
