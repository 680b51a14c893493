#pragma once

#include <string>

namespace dv {

// What the last ACCEPT read.
inline std::string accepted_text;

}  // namespace dv
