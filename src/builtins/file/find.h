// Finding files and programs.
#pragma once

#include <string>
#include <string_view>

namespace dv {

// By the path exactly as given.
bool vgsFileExists(const std::string& path);

// The absolute path of a program: where the name says when it has a directory part, else in the current directory or
// along PATH. A name without an extension is also tried with ".exe". Empty when there is none.
std::string vgsFindExeFile(std::string_view name);

// Absolute, with every "." and ".." resolved and no "/" at the end.
std::string vgsExeAbsPath(std::string_view name);

}  // namespace dv
