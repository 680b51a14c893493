#pragma once

#include "core/author/class.h"

namespace dv {

// Adds the output methods of `__StdIo`.
void define_stream_screen(Class& c);

}  // namespace dv
