// The syntax that key map and character map files share:
//
//   :vt100|xterm          # a section, for these terminals or for ANY_TERM
//     65 : 97             # a code and its value
//     176-178 : 35 2      # a range; in a character map the kind of attribute follows
//     1-26 : * + -64      # each code with & | + or - and an operand, or unchanged after a lone "*"
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace dv {

struct MapLine {
  int32_t first = 0;
  int32_t last = 0;
  char operation = '=';  // '=' the operand itself, '*' the code itself, or the operator
  int32_t operand = 0;
  int32_t attribute_kind = 0;

  int32_t value_for(int32_t code) const;
};

struct MapReading {
  bool section_found = false;
  int faulty_line = 0;  // from 1; 0 when there is none
};

// Hands each line of the terminal's first section to `apply`, which answers false for one that it cannot take.
MapReading read_map_section(std::string_view text, std::string_view terminal,
                            const std::function<bool(const MapLine&)>& apply);

}  // namespace dv
