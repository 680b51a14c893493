#include "db/engine/table/addressing.h"

#include <algorithm>

#include "core/error/raise.h"
#include "core/global_settings.h"
#include "core/settings.h"
#include "db/engine/lock/lock_map.h"

namespace dv {
namespace {

constexpr int64_t kTopOfFirstRegion = 0x7FFFFFFF;
constexpr int64_t kOldSchemeReserve = 2057;
constexpr int64_t kGapBelowLocks = 5;
constexpr int64_t kSegmentStride = 0x7FFFFFFF;
constexpr int64_t kUsableSegmentBytes = 0x7FFFFFFA;
constexpr int64_t kFirstSegmentLockBase = 0xFFFFFFFE;

constexpr int kDefaultRecordsLeftWarning = 100;

// The place of a record above 2 GB. Both count from 0.
struct LargePlace {
  int64_t segment, index;
};

LargePlace large_place(const DbfIdxState& table, uint32_t n) {
  const uint32_t before = n - diMaxRecCount(table) - 1;
  const uint32_t per_segment = diMaxRecCountLarge(table);
  return {before / per_segment, before % per_segment};
}

// Negative for a table beyond the boundary.
int64_t records_left(const DbfIdxState& table) { return int64_t{diMaxRecCount(table)} - table.lastrec; }

}  // namespace

uint32_t records_below_boundary(uint16_t header_length, uint16_t record_length, bool new_scheme) {
  if (new_scheme) return static_cast<uint32_t>(ulFlockPos - header_length - kGapBelowLocks) / (record_length + 1U);
  return static_cast<uint32_t>(kTopOfFirstRegion - kOldSchemeReserve - header_length) /
         std::max<uint32_t>(record_length, 1);
}

uint32_t settle_record_room(const DbfIdxState& table) {
  const bool new_scheme = table.iLockMode > kOldLockMode;
  table.record_room = {table.usHdrLen, table.usRecSize, new_scheme,
                       records_below_boundary(table.usHdrLen, table.usRecSize, new_scheme)};
  return table.record_room.records;
}

uint32_t diMaxRecCountLarge(const DbfIdxState& table) {
  if (table.iLockMode > kOldLockMode) return static_cast<uint32_t>(kUsableSegmentBytes / (table.usRecSize + 1));
  return kMaxRecords - diMaxRecCount(table);
}

int64_t record_position(const DbfIdxState& table, uint32_t n) {
  record_limit_hit = false;
  if (n == 0) return table.usHdrLen;
  if (n > kMaxRecords) return 0;
  if (n <= diMaxRecCount(table)) return place_below_boundary(table, n);
  if (!flags.large_file) {
    vgs_rte(Err::database_operation_failed, format("Record %u exceeds 2 GB boundary;you need to SET LARGEFILE ON", n));
    record_limit_hit = true;
    return 0;
  }
  const LargePlace place = large_place(table, n);
  return kLargeFileStart + place.segment * kSegmentStride + place.index * table.usRecSize;
}

int64_t seek_record(const DbfIdxState& table, uint32_t n) {
  if (const int64_t position = record_position(table, n)) return position;
  vgs_rte(Err::database_operation_failed,
          flags.large_file ? format("Limit of %u database records exceeded", kMaxRecords)
                           : format("Limit of %u database records below 2GB exceeded;you need to SET LARGEFILE ON",
                                    diMaxRecCount(table)));
  return 0;
}

int64_t diRecordPosRlockX(const DbfIdxState& table, uint32_t n) {
  if (n == 0) return 0;
  if (n <= diMaxRecCount(table)) return ulRlockBase - n;
  if (!flags.large_file) return 0;
  const LargePlace place = large_place(table, n);
  return kFirstSegmentLockBase + place.segment * kSegmentStride - (place.index + 1);
}

uint32_t records_within(const DbfIdxState& table, int64_t file_size) {
  if (file_size <= kLargeFileStart) {
    return static_cast<uint32_t>(std::max<int64_t>(file_size - table.usHdrLen, 0) / table.usRecSize);
  }
  const int64_t above = file_size - kLargeFileStart;
  const int64_t per_segment = diMaxRecCountLarge(table);
  const int64_t full_segments = table.iLockMode > kOldLockMode ? above / kSegmentStride : 0;
  const int64_t in_last = std::min((above - full_segments * kSegmentStride) / table.usRecSize, per_segment);
  return static_cast<uint32_t>(
      std::min<int64_t>(diMaxRecCount(table) + full_segments * per_segment + in_last, kMaxRecords));
}

// A file that does not tell its size is not taken for empty: the next append would overwrite its first record.
uint32_t records_present(const DbfIdxState& table, platform::Result<int64_t> size) {
  const uint32_t count = table.pucHdr.record_count();
  return size ? std::min(count, records_within(table, *size)) : count;
}

bool check_size_at_open(const DbfIdxState& table) {
  if (flags.large_file) return true;
  const long long left = records_left(table);
  const char* name = table.acFileName.c_str();
  if (left < 0) {
    vgs_rte(Err::illegal_database_operation, format("Error: the database %s;exceeds 2GB by %lld records. You need to;"
                                                    "SET LARGEFILE ON to be able to use it",
                                                    name, -left));
  } else if (left <= vgsGlobSettingI(gset::size_warning_records, kDefaultRecordsLeftWarning)) {
    vgs_rte(Err::warning, format("Warning: in the database %s;are only %lld records left before riching;"
                                 "the 2 GB boundary. Use SET LARGEFILE ON;to avoid conflicts and problems.",
                                 name, left));
  }
  return left >= 0;
}

void check_size_at_close(const DbfIdxState& table) {
  // An error that ends the program closes the table again, which must not raise it again.
  static bool skip_next = false;
  if (flags.large_file || std::exchange(skip_next, false)) return;
  if (const long long left = records_left(table); left < 0) {
    skip_next = true;
    vgs_rte(Err::illegal_database_operation, format("Error: the database %s;exceeds 2GB by %lld records and is "
                                                    "corrupted.;You need to SET LARGEFILE ON and rebuild it",
                                                    table.acFileName.c_str(), -left));
  }
}

}  // namespace dv
