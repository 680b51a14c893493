// What the default error handler shows and prints.
#pragma once

#include <string>
#include <vector>

#include "core/author/value.h"

namespace dv {

// The lines are separated by ";". `error` is an error object or NIL.
std::string error_message(Value error);

// The source of the program's innermost procedure, and the call stack.
std::string error_origin();

// One line for each procedure from `level` outward; in two columns when they are very many.
std::vector<std::string> callstack_lines(int level);

// The message, the callers above `level` and the screen, on the printer alone.
void print_error_report(const std::string& message, int level);

}  // namespace dv
