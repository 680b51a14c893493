#include "db/engine/lock/record_locks.h"

#include <algorithm>

#include "core/settings.h"
#include "core/trace/callstack.h"
#include "db/engine/lock/lock_map.h"
#include "db/engine/table/addressing.h"
#include "db/engine/table/same_file.h"

namespace dv {
namespace {

using platform::ByteRange;

bool is_old_scheme(const DbfIdxState& table) { return table.iLockMode == kOldLockMode; }

// It starts at 0 when the record cannot be addressed.
ByteRange lock_range(const DbfIdxState& table, uint32_t n) {
  if (is_old_scheme(table)) return {n == 0 ? 0 : diRecordPos(table, n), table.usRecSize};
  return one_byte(diRecordPosRlockX(table, n));
}

bool rlock_refused(const std::string& reason, int line = __builtin_LINE()) {
  DV_TRACE(kTraceAreas, "%s dbf_rlock()/%d **error** %s %s\n", vgs_timestr(), line, reason.c_str(), vgsCallstack());
  return false;
}

bool set_record_lock(const DbfIdxState& table, uint32_t n) {
  const platform::Handle file = table.dbf.handle();
  const ByteRange range = lock_range(table, n);
  if (range.start == 0 || !try_lock(file, range, LockType::write)) {
    return rlock_refused(format("lock at %.0f recno=%u return=-1", static_cast<double>(range.start), n));
  }
  static_assert(ulExclPos == ulFlockPos + 1);
  if (is_old_scheme(table) || (!table.stat.exclusive && canSetWlock(file, {ulFlockPos, 2}))) return true;
  release_lock(file, range);
  return rlock_refused("lock return = -1");
}

// The records above 2 GB, and room for those that the holder will append.
int64_t large_part_length(const DbfIdxState& table) {
  constexpr int64_t kStep = 10 * 1024 * 1024;
  const int64_t excess = flags.large_file ? table.dbf.handle().size().value_or(0) - INT32_MAX : 0;
  return excess > 0 ? ((excess + kStep) / kStep + 1) * kStep : 0;
}

bool set_old_file_lock(DbfIdxState& table) {
  const platform::Handle file = table.dbf.handle();
  if (!try_lock(file, kOldFileLock, strongest_lock(table))) return false;
  const int64_t length = large_part_length(table);
  if (length > 0 && !try_lock(file, {kLargeFileStart, length}, strongest_lock(table))) {
    release_lock(file, kOldFileLock);
    return false;
  }
  table.ullBigLockLen = length;
  return true;
}

// The first test spares the holders of record locks a file lock that would only be taken back.
bool set_new_file_lock(DbfIdxState& table) {
  if (table.stat.read_only) return true;
  dbf_runlockall(table);
  if (!diTestRlockBytes(table) || !try_lock(table.dbf.handle(), one_byte(ulFlockPos), LockType::write)) return false;
  if (diTestRlockBytes(table)) return true;
  release_lock(table.dbf.handle(), one_byte(ulFlockPos));
  return false;
}

}  // namespace

bool is_free_for(const DbfIdxState& table, ByteRange range) {
  return (table.stat.read_only ? canSetRlock : canSetWlock)(table.dbf.handle(), range);
}

bool diTestFlockByte(const DbfIdxState& table) {
  return !is_old_scheme(table) && is_free_for(table, one_byte(ulFlockPos));
}

// Nothing but record locks lies above 2 GB, so one range covers all segments.
bool diTestRlockBytes(const DbfIdxState& table) {
  if (is_old_scheme(table)) return false;
  if (table.usRecSize == 0) return true;
  const int64_t below = diMaxRecCount(table);
  return is_free_for(table, {ulRlockBase - below, below}) &&
         (!flags.large_file || is_free_for(table, {kLargeFileStart, INT64_MAX - kLargeFileStart}));
}

uint32_t diLckListGet(const DbfIdxState& table, uint32_t n) {
  const auto found = std::ranges::lower_bound(table.paulLckList, n);
  return found != table.paulLckList.end() && (n == 0 || *found == n) ? *found : 0;
}

bool dbf_rlock(DbfIdxState& table, uint32_t n) {
  if (!table.stat.open) return false;
  if (table.stat.read_only) return true;
  if (diCheckChain(table, ChainTest::record_lock, n) == Chain::conflict) {
    return rlock_refused(format("diCheckChain(ovSelf, 1, %u) = 0", n));
  }
  if (table.stat.file_locked) return false;
  if (std::ranges::binary_search(table.paulLckList, n)) return true;
  if (!set_record_lock(table, n)) return false;
  table.paulLckList.insert(std::ranges::lower_bound(table.paulLckList, n), n);
  return true;
}

bool dbf_runlock(DbfIdxState& table, uint32_t n) {
  if (!table.stat.open || table.stat.file_locked) return false;
  const auto entry = std::ranges::lower_bound(table.paulLckList, n);
  if (entry == table.paulLckList.end() || *entry != n) return true;
  table.paulLckList.erase(entry);
  // A lock that was taken can be found again, even if the switch has gone off since.
  const ScopedValue addressable(flags.large_file, true);
  release_lock(table.dbf.handle(), lock_range(table, n));
  return true;
}

bool dbf_runlockall(DbfIdxState& table) {
  while (!table.paulLckList.empty()) {
    if (!dbf_runlock(table, table.paulLckList.back())) return false;
  }
  return true;
}

bool dbf_flock(DbfIdxState& table) {
  if (!table.stat.open || table.stat.file_locked) return false;
  if (diCheckChain(table, ChainTest::file_lock) == Chain::conflict) {
    DV_TRACE(kTraceAreas, "%s dbf_flock()/%d **error** diCheckChain(ovSelf, 2, 0) = 0 %s\n", vgs_timestr(), __LINE__,
             vgsCallstack());
    return false;
  }
  return table.stat.file_locked = is_old_scheme(table) ? set_old_file_lock(table) : set_new_file_lock(table);
}

bool dbf_funlock(DbfIdxState& table) {
  if (std::exchange(table.stat.file_locked, false)) {
    const platform::Handle file = table.dbf.handle();
    release_lock(file, is_old_scheme(table) ? kOldFileLock : one_byte(ulFlockPos));
    if (const int64_t length = std::exchange(table.ullBigLockLen, 0)) release_lock(file, {kLargeFileStart, length});
  }
  return dbf_runlockall(table);
}

}  // namespace dv
