// The commands that are no programs. RUN marks them with a prefix. DEL, ERASE and COPY are then carried out here,
// because the system's shell does not have them; the shell gets the others.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

inline constexpr std::string_view kInterpreterPrefix = "CMD /C ";

// By its first word.
bool needs_interpreter(std::string_view command);

// Blanks and tabs divide the words. Double quotes keep a word together, and are dropped.
std::vector<std::string> command_words(std::string_view command);

// The exit code of DEL, ERASE or COPY; none for any other command. The last element of a name may hold "*" and "?", and
// matches in any case, but never a folder. A line with a switch or a redirection that is not understood does nothing,
// and fails.
std::optional<int> run_file_command(std::string_view command);

}  // namespace dv
