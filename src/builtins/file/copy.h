#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dv {

// Copies the files into a directory, or one after the other to a file or device. It raises nothing. False when there is
// no source, the target is one of them, or a copy fails.
bool copy_files_to(const std::vector<std::string>& sources, std::string_view target);

}  // namespace dv
