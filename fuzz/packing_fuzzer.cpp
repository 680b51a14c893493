// Packed strings: any bytes unpack without harm, and any text comes back as it was packed.
#include "harness.h"

namespace dv::fuzz {

void set_up() {}

void try_input(std::string_view input) {
  call("__chruzp", "\xEF\xEF" + std::string(input));
  for (const int method : {0, 1}) {
    require(call("__chruzp", call("__chrzip", input, method)).text() == input, "packing loses nothing");
  }
}

}  // namespace dv::fuzz
