// Judges an index file by its bytes alone, with none of the engine's code.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace dv::test {

struct CheckedEntry {
  std::variant<std::string, double> key;  // dates and logicals as numbers
  uint32_t record;

  auto operator<=>(const CheckedEntry&) const = default;
};

struct CheckedIndex {
  std::string problem;  // the first one found; empty when there is none
  std::vector<CheckedEntry> entries;
  std::vector<int> leaf_sizes;
  int levels = 0, free_pages = 0;
  uint32_t root = 0;
};

// Checks the order of the keys, that all leaves are equally deep and all pages half full, that unused bytes are zero,
// the counts in the header, and that each page is used exactly once.
CheckedIndex check_index(const std::string& path);

}  // namespace dv::test
