// The error log that DVERRORLOG names: a file, "1" for "<program>.err", or "2" for standard error.
#pragma once

#include <string_view>

namespace dv {

// In a message ";" separates the lines. Each call appends one record in one write, and fails silently.
void log_text(std::string_view message);
// Adds the time and the state of the program. `origin` may be empty.
void log_error(std::string_view message, std::string_view origin);

}  // namespace dv
