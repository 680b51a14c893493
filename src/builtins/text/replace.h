// The C++ forms of STRTRAN and __SPLITTXT.
#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

// The most replacements of a STRTRAN that names no count.
inline constexpr int kStrtranLimit = 65534;

// Which occurrences to replace, counted from 1. None when `first` or `count` is below 1.
struct Occurrences {
  int first = 1;
  int count = INT_MAX;
  bool ignore_case = false;  // of the letters A to Z
};

// Searches from left to right and never inside a replacement. An empty `search` is never found; NUL is ordinary.
std::string replaced(std::string_view text, std::string_view search, std::string_view replacement,
                     Occurrences which = {});

// The lines of a message: it breaks at ";", at a line feed and at a backslash with "n", and a backslash keeps the ";"
// after it. A separator at the very end leaves a line of one blank. `parts`, unless negative, is the exact count.
std::vector<std::string> split_text(std::string_view text, int parts = -1);

}  // namespace dv
