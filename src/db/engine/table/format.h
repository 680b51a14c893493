// The table file. Other programs read and write it, so every byte is fixed. Integers are little-endian.
//
//   prefix, 32 bytes     0  1  flags: 0x03, + 0x80 with a .dbt, + 0x10 with a .dbv, + 0x20 with binary fields
//                        1  3  last update: year - 1900, month, day
//                        4  4  number of records
//                        8  2  header length: 32 * fields + 33
//                       10  2  record length: 1 + the field lengths
//                       31  1  write counter, which every index repeats to show that it is in step
//   a descriptor of 32   0 11  name, upper case, padded with NUL
//   bytes for each field 11 1  type letter
//                       16  1  length
//                       17  1  decimals; of a C field, the high byte of the length
//   0x0D
//   the records          0  1  " " or, when deleted, "*"; then the fields, without gaps. No 0x1A follows the last.
//
// Invariant: a record is in the file before the count includes it. So a file may be longer than its count says, and is
// never shorter unless it was damaged.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/date/date.h"

namespace dv {

constexpr size_t kPrefixSize = 32;
constexpr size_t kDescriptorSize = 32;
constexpr char kEndOfDescriptors = 0x0D;  // the header's last byte
constexpr size_t kMaxFieldName = 10;
constexpr size_t kMaxRecordSize = 65535;
constexpr size_t kMaxFields = 2046;  // more would not fit the header length

constexpr char kActiveMark = ' ';
constexpr char kDeletedMark = '*';

enum TableFlags : uint8_t { kPlainTable = 0x03, kHasDbv = 0x10, kHasBinaryFields = 0x20, kHasDbt = 0x80 };

// A foreign or damaged table may hold any other letter.
enum class FieldType : char {
  character = 'C',
  numeric = 'N',
  floating = 'F',
  date = 'D',
  logical = 'L',
  memo = 'M',
  variable = 'V',
  binary16 = '2',
  binary32 = '4',
  binary_double = '8',
};

constexpr char letter(FieldType type) { return static_cast<char>(type); }

// 0 for a type whose length is free.
size_t fixed_width(FieldType type);
bool is_known(FieldType type);
// Inline, as blanking a record asks it of every field.
inline bool is_binary_number(FieldType type) {
  return type == FieldType::binary16 || type == FieldType::binary32 || type == FieldType::binary_double;
}

struct DbfFieldDescriptor {
  char stored_name[kMaxFieldName + 1] = {};
  FieldType type = FieldType::character;
  uint8_t length_byte = 0;
  uint8_t decimals_byte = 0;
  uint16_t offset = 0;  // in the record; not stored

  std::string_view name() const { return stored_name; }
  size_t width() const { return type == FieldType::character ? length_byte + 256 * decimals_byte : length_byte; }
  int decimals() const { return type == FieldType::character ? 0 : decimals_byte; }
};

// The bytes of a header as they are in the file. Never fewer than the prefix.
class DbfHeader {
 public:
  DbfHeader() : bytes_(kPrefixSize, '\0') {}
  explicit DbfHeader(std::string bytes) : bytes_(std::move(bytes)) {}
  // Of a new, empty table.
  static DbfHeader describing(std::span<const DbfFieldDescriptor> fields);

  std::string_view bytes() const { return bytes_; }
  std::string_view prefix() const { return bytes().substr(0, kPrefixSize); }
  void set_prefix(std::string_view prefix) { bytes_.replace(0, kPrefixSize, prefix); }

  uint8_t flags() const;
  DMY last_update() const;
  uint32_t record_count() const;
  uint16_t header_length() const;
  uint16_t record_length() const;
  uint8_t write_counter() const;

  void stamp(uint32_t record_count);  // with today's date
  void advance_write_counter(uint8_t increments);
  void reset();  // the count, date and counter of a new table

  // Nothing when they do not describe the records: a wrong size for their type, or more than a record holds.
  // A field that a `foreign` table keeps out of reach may have any size.
  std::optional<std::vector<DbfFieldDescriptor>> fields(bool foreign) const;

 private:
  std::string bytes_;
};

// Whether a foreign table's field can be read and written.
inline bool is_reachable_in_foreign_table(FieldType type) { return is_known(type) && type != FieldType::memo; }

}  // namespace dv
