// Running other programs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace dv {

// The file that RUN would start. It looks along PATH, in the running program's folder and in the current one: for the
// name as it is written, and then without ".exe". A name with a folder is looked for only there.
std::optional<std::string> locate_program(std::string_view name);

// Starts the program that the first word names, with the other words as its arguments; no shell sees them. A line that
// begins with "CMD /C " goes to the command interpreter. Answers the exit code, or 0 at once when it is not to wait.
// Fails with ENOENT when there is no such program.
platform::Result<int> vgsRunSpawn(std::string_view command_line, bool wait);

}  // namespace dv
