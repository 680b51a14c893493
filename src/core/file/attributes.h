// Sizes and modes of files, and the texts of system errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace dv {

// The type and permission bits. Without a status they raise 107 and answer 0.
unsigned GET_NFIL_MODE(const std::string& path);
unsigned vgsGetFileMode(platform::Handle file);

// The permissions that a new file gets.
unsigned vgs_umaskmode();

// -1 when the size is unknown or, for the first, does not fit.
int32_t vgs_filesize(platform::Handle file);
double vgs_filesize64(platform::Handle file);

// "rw-r-----" is 0640. The last puts "d" or "-" in front.
unsigned vgs_str2mode(std::string_view text);
std::string vgs_mode2str(unsigned mode);
std::string vgs_mode2dirstr(unsigned mode);

// The system's message; empty for 0 or less.
std::string vgsOsErrorText(int error);

}  // namespace dv
