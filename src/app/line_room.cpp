#include "app/line_room.h"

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

// Each run makes the line table anew, so nobody else uses it when it opens, and it gets the lock scheme that
// _SET_LOCK_MODE asks for: the old one for mode 0, else the new, in which a record's lock byte takes room below 2 GB
// too.
int64_t new_line_table_room() {
  if (flags.large_file) return kMaxRecords;
  const DbfFieldDescriptor line = line_field();
  const DbfHeader header = DbfHeader::describing({&line, 1});
  return records_below_boundary(header.header_length(), header.record_length(), settings.lock_mode > kOldLockMode);
}

}  // namespace dv::app
