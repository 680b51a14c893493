#pragma once

#include <string>

namespace dv {

// printf into a string of any length. The compiler checks the format; the process locale stays "C".
[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);

// A place in the runtime's own sources. As a default argument, `= SourceLine::here()` names the caller.
struct SourceLine {
  const char* file;
  int line;

  static constexpr SourceLine here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    return {file, line};
  }
  const char* file_name() const;  // without its folders
};

}  // namespace dv
