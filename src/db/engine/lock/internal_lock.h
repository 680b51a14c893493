// The internal lock, under which the header and records of a shared table are read and written. It nests, a write
// request upgrades a read lock, and only the outermost level reaches the system. An exclusive table needs none.
#pragma once

#include "db/engine/table/state.h"

namespace dv {

// They wait for SET(_SET_LOCK_WAIT) seconds, and then raise an error whose operation is `label` and answer false.
// Each success, and no failure, is undone by one `local_rwulock`.
bool local_rdlock(DbfIdxState& table, const char* label);
bool local_wrlock(DbfIdxState& table, const char* label);  // a read-only table gets the read lock
// The read lock at one attempt, which waits for nothing and reports nothing: for a caller that can go on without it.
bool try_local_rdlock(DbfIdxState& table, const char* label);
void local_rwulock(DbfIdxState& table, const char* label);

// Forgets all levels of a table whose file is about to close.
void abandon_internal_lock(DbfIdxState& table);

// A note on who else holds the old scheme's header lock, or an empty text.
std::string diLockHolder(platform::Handle file);

// The lock for a scope. A reader may go on without it; a writer must not: `if (!lock) return false;`
template <bool (*take)(DbfIdxState&, const char*)>
class [[nodiscard]] InternalLock : Pinned {
 public:
  InternalLock(DbfIdxState& table, const char* label) : table_(table), label_(label), needed_(!table.stat.exclusive) {
    held_ = needed_ && take(table, label);
  }
  ~InternalLock() { release(); }

  explicit operator bool() const { return held_ || !needed_; }

  void release() {
    if (std::exchange(held_, false)) local_rwulock(table_, label_);
  }
  // Gives other processes a turn.
  void renew() {
    release();
    held_ = needed_ && take(table_, label_);
  }

 private:
  DbfIdxState& table_;
  const char* label_;
  bool needed_;
  bool held_ = false;
};

using ReadLock = InternalLock<local_rdlock>;
using WriteLock = InternalLock<local_wrlock>;
using ReadLockIfFree = InternalLock<try_local_rdlock>;

}  // namespace dv
