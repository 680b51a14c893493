#pragma once

namespace dv {

// Codes of the message `info` that the built-ins ask any driver about.
enum class Info {
  file_locked = 20,
  relations_in_force = 22,
  found = 29,
  locate_block = 34,
  memo_handle = 38,
  file_mode = 5000,  // its octal digits, read as a decimal number
  dbv_handle = 5004,
  open_elsewhere = 5005,  // in another work area of this process
  relation_count = 5017,
};

}  // namespace dv
