// The members of `_PushButton` other than `init` and `classname`.
#pragma once

#include "core/runtime.h"

namespace dv::push_button {

void add_members(Class& c);

}  // namespace dv::push_button
