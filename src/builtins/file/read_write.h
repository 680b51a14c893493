// The C++ forms of FREAD and FWRITE, for callers that keep the bytes in C++ strings. They answer as the functions do
// and set FERROR() alike.
#pragma once

#include <string>
#include <string_view>

namespace dv {

// FREAD(nHandle, @cBuffer, LEN(cBuffer)): reads at most as many bytes as the buffer holds into its start.
int read_into(int handle, std::string& buffer);

// FWRITE(nHandle, cBuffer).
int write_from(int handle, std::string_view bytes);

}  // namespace dv
