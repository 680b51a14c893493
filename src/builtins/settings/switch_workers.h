// The switches of DV_SET() that reach beyond the switch array. For this folder only.
// Each worker gets the arguments after the keyword and gives the answer of DV_SET().
#pragma once

#include "core/runtime.h"

namespace dv {

// What "setio" tells the standard i/o object.
enum class IoRequest {
  restart_terminal = 121,
  escape_delay = 122,
  output_map = 123,
  keyboard_map = 124,
  terminal = 125,
  debugger_key = 126,
  break_key = 127,
  typeahead = 128,
};

// NIL while there is no standard i/o object.
Value send_setio(IoRequest request, Args args);

// Raises 312 about the second argument of DV_SET(); `kind` is "logical", "numeric" or "character".
Value expected_second(const char* kind);

Value switch_escape_delay(Args args);
Value switch_environment(Args args);
Value switch_print_file(Args args);
Value switch_printer_controls(Args args);
Value switch_gui_keys(Args args);
Value switch_code_pages(Args args);
Value switch_special_keys(Args args);

}  // namespace dv
