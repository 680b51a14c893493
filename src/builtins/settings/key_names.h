// The readable names of INKEY codes: "CursorUp", "Ctrl+F1", "Mouse:LeftDown".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dv {

struct KeyName {
  int32_t code;
  std::string name;
};

// In lookup order: of several entries with one code, the first counts.
std::vector<KeyName> default_key_names();

// Empty for a code without a name, and for every code until INKEY2STR or INKEY2READ has made the table.
std::string vgsInkeyName(int32_t code);

}  // namespace dv
