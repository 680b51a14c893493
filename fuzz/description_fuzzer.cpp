// The files that describe a key map, a character map, a language, the code pages or the names of keys.
#include "harness.h"

namespace dv::fuzz {

void set_up() { setenv("TERM", "xterm", 1); }

void try_input(std::string_view input) {
  write_file("described", input);
  call("scrinmap", "described", "xterm");
  call("scroutmap", "described", "xterm");
  call("inkey2read", "described");
  call("dv_set", "ansi2oem", "described");
  if (call("loadlang", 1, "described").is_true()) {
    call("setlang", 1);
    call("asort", array_of("b", "A", input, call("upper", input), call("cdow", make_date(735000))));
    call("setlang", 0);
  }
  require(read_file("described") == input, "a file that was only read is unchanged");
}

}  // namespace dv::fuzz
