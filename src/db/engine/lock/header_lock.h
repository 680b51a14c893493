// The header lock and the memo lock at their lowest level. internal_lock.h makes a nesting lock of the first.
#pragma once

#include "db/engine/table/state.h"

namespace dv {

// A failure leaves EDEADLK in `iLockErrno`.
bool diInternReadLock(const DbfIdxState& table);
bool diInternWriteLock(const DbfIdxState& table);
// The read lock at one attempt, which neither waits nor traces.
bool diInternTryReadLock(const DbfIdxState& table);
void diInternUnlock(const DbfIdxState& table);

// `lock_byte` is that of the new scheme. Read-only and exclusive tables need no lock. A failure is reported.
bool diInternRDbtLock(DbfIdxState& table, const DataFile& file, int64_t lock_byte);
void diInternRDbtUnlock(const DbfIdxState& table, const DataFile& file, int64_t lock_byte);

// The write lock of a .dbt or .dbv file for a scope.
class [[nodiscard]] MemoLock : Pinned {
 public:
  MemoLock(DbfIdxState& table, const DataFile& file, int64_t lock_byte)
      : table_(table), file_(file), lock_byte_(lock_byte), held_(diInternRDbtLock(table, file, lock_byte)) {}
  ~MemoLock() { diInternRDbtUnlock(table_, file_, lock_byte_); }

  explicit operator bool() const { return held_; }

 private:
  const DbfIdxState& table_;
  const DataFile& file_;
  int64_t lock_byte_;
  bool held_;
};

}  // namespace dv
