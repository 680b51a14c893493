#include "app/line_room.h"

#include <algorithm>

#include "app/fields.h"
#include "core/settings.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/engine/table/addressing.h"
#include "db/engine/table/format.h"

namespace dv::app {
namespace {

constexpr size_t kLengthByte = 256;

// The description of the line table's one field, as the table gets it.
DbfFieldDescriptor line_field() {
  DbfFieldDescriptor line{.stored_name = "LINE", .type = FieldType::character};
  line.length_byte = static_cast<uint8_t>(field::line.length % kLengthByte);
  line.decimals_byte = static_cast<uint8_t>(field::line.length / kLengthByte);
  return line;
}

}  // namespace

int64_t line_table_room() { return flags.large_file ? kMaxRecords : diMaxRecCount(table_of(call("dbobject"))); }

int64_t largest_line_table_room() {
  if (flags.large_file) return kMaxRecords;
  const DbfFieldDescriptor line = line_field();
  const DbfHeader header = DbfHeader::describing({&line, 1});
  const auto room = [&](bool new_scheme) {
    return records_below_boundary(header.header_length(), header.record_length(), new_scheme);
  };
  return std::max(room(true), room(false));
}

}  // namespace dv::app
