// Look-ups in a descriptor that remember a literal name by its address. Each answers kNotFound for a name not there.
#pragma once

#include "core/author/name.h"
#include "core/object/descriptor.h"

namespace dv {

int cached_slot(Name name, const xObject& descriptor, MemberKind kind);
int cached_instance(Name name, const xObject& descriptor);
int cached_variable(Ivar variable, const xObject& descriptor);

}  // namespace dv
