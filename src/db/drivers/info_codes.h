#pragma once

namespace dv {

// Codes of the message `info`.
enum class Info {
  is_dbf = 1,
  can_put_record = 2,
  header_length = 3,
  last_update = 4,
  get_delimiter = 5,
  set_delimiter = 6,
  record_length = 7,
  locked_records = 8,
  table_extension = 9,
  file_locked = 20,
  relations_in_force = 22,
  table_handle = 23,
  full_path = 24,
  is_ansi = 25,
  bof = 26,
  eof = 27,
  filter_text = 28,
  found = 29,
  field_count = 30,
  lock_count = 31,
  buffer_valid = 32,
  alias = 33,
  locate_block = 34,
  shared = 36,
  memo_extension = 37,
  memo_handle = 38,
  memo_block_size = 39,
  format_version = 101,
  driver_version = 102,
  read_only = 203,
  users = 1000,
  file_mode = 5000,  // its octal digits, read as a decimal number
  filter_block = 5001,
  index_extension = 5002,
  dbv_extension = 5003,
  dbv_handle = 5004,
  open_elsewhere = 5005,  // in another work area of this process
  write_counter = 5011,
  lock_mode = 5016,
  relation_count = 5017,
};

}  // namespace dv
