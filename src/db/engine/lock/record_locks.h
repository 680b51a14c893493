// Record locks and the file lock of a shared table. They never wait and raise nothing.
//
// Invariant: a record is in `paulLckList` exactly while its lock is held. The file lock is `stat.file_locked`.
#pragma once

#include "db/engine/lock/primitives.h"
#include "db/engine/table/state.h"

namespace dv {

// The other record locks stay. Refused while the file lock is held.
bool dbf_rlock(DbfIdxState& table, uint32_t n);
bool dbf_runlock(DbfIdxState& table, uint32_t n);
bool dbf_runlockall(DbfIdxState& table);

bool dbf_flock(DbfIdxState& table);
// Releases the file lock, and every record lock.
bool dbf_funlock(DbfIdxState& table);

// `n` when it is locked, else 0. For 0 it is the first locked record.
uint32_t diLckListGet(const DbfIdxState& table, uint32_t n);

// Of the new scheme: whether nobody else holds the file lock, or any record lock.
bool diTestFlockByte(const DbfIdxState& table);
bool diTestRlockBytes(const DbfIdxState& table);

// A write lock, or for a read-only table a read lock; and whether that could be set.
inline LockType strongest_lock(const DbfIdxState& table) {
  return table.stat.read_only ? LockType::read : LockType::write;
}
bool is_free_for(const DbfIdxState& table, platform::ByteRange range);

}  // namespace dv
