#pragma once

#include <string>

namespace dv::app {

// Shuts down in order and ends with a non-zero exit code. The reason is written once the screen is given back, so it
// stays readable.
[[noreturn]] void fail(const std::string& reason);

}  // namespace dv::app
