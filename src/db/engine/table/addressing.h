// Where records and their lock bytes lie. Records grow up from the header while lock bytes grow down from just below
// 2 GB, and the two must not meet. With SET LARGEFILE the table goes on above 2 GB in segments of the same build:
//
//   header | records 1..m -> ... <- lock bytes m..1 | table locks || records -> ... <- lock bytes || records -> ...
//   0                                    0x7FFFF7CE ^   0x80000000 ^                    0xFFFFFFFF ^
//
// In lock mode 0 a record is locked at its own bytes, and all that lies above 2 GB is one segment.
#pragma once

#include "db/engine/lock/lock_map.h"
#include "db/engine/table/state.h"

namespace dv {

constexpr uint32_t kMaxRecords = 4294967200;
constexpr int64_t kLargeFileStart = 0x80000000;

// Whether the last `diRecordPos` failed for want of SET LARGEFILE.
inline bool record_limit_hit = false;

// The records below 2 GB of a table whose header and records are that long, in the new lock scheme or the old one.
uint32_t records_below_boundary(uint16_t header_length, uint16_t record_length, bool new_scheme);
// Works out the room below 2 GB and keeps it in `record_room`.
uint32_t settle_record_room(const DbfIdxState& table);
// Below 2 GB. Inline, as appends and walks ask it several times for every record, and mostly get the kept answer.
inline uint32_t diMaxRecCount(const DbfIdxState& table) {
  const DbfIdxState::RecordRoom& room = table.record_room;
  const bool kept = room.records != 0 && room.header == table.usHdrLen && room.record == table.usRecSize &&
                    room.new_scheme == (table.iLockMode > kOldLockMode);
  return kept ? room.records : settle_record_room(table);
}
uint32_t diMaxRecCountLarge(const DbfIdxState& table);  // in each segment above

// 0 for a record that cannot be addressed; beyond 2 GB without SET LARGEFILE that is error 349.
int64_t record_position(const DbfIdxState& table, uint32_t n);
// The same, and error 349 with the limit when it answers 0.
int64_t seek_record(const DbfIdxState& table, uint32_t n);

// Their fast layer, for a record below 2 GB, as nearly every record is, whose place follows from its number alone.
// Inline, as every record that is written or appended asks.
inline bool lies_below_boundary(const DbfIdxState& table, uint32_t n) { return n != 0 && n <= diMaxRecCount(table); }
inline int64_t place_below_boundary(const DbfIdxState& table, uint32_t n) {
  record_limit_hit = false;
  return table.usHdrLen + int64_t{n - 1} * table.usRecSize;
}
inline int64_t diRecordPos(const DbfIdxState& table, uint32_t n) {
  return lies_below_boundary(table, n) ? place_below_boundary(table, n) : record_position(table, n);
}
inline int64_t diSeekRecord(const DbfIdxState& table, uint32_t n) {
  return lies_below_boundary(table, n) ? place_below_boundary(table, n) : seek_record(table, n);
}
// The lock byte of a record in the new lock scheme, or 0.
int64_t diRecordPosRlockX(const DbfIdxState& table, uint32_t n);

// How many whole records a file of that size holds.
uint32_t records_within(const DbfIdxState& table, int64_t file_size);
// The header's count, as far as a file of `size` bytes bears it out.
uint32_t records_present(const DbfIdxState& table, platform::Result<int64_t> size);

// Without SET LARGEFILE: error 348 for a table beyond 2 GB, which is then not to be used; at the open also a warning
// for one close to it.
bool check_size_at_open(const DbfIdxState& table);
void check_size_at_close(const DbfIdxState& table);

}  // namespace dv
