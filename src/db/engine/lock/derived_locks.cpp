// Testing a range, and setting a lock with some persistence.
#include "core/frame/statement_hook.h"
#include "core/util/format.h"
#include "db/engine/file/data_file.h"
#include "db/engine/lock/primitives.h"

namespace dv {
namespace {

using platform::ByteRange;
using platform::Handle;
using platform::LockKind;

enum TraceLevel { kTraceExclusiveReads = 3, kTraceTests = 4 };

bool can_set(const char* routine, LockType type, Handle file, ByteRange range) {
  const bool free = static_cast<bool>(vgsFCNTLlock(LockCommand::get, type, range, file));
  if (lock_settings.iLockTrace >= kTraceTests) {
    lockTrace(format("%s%s()/%d ret=%d vgsFCNTLlock(offs=%.0f,len=%d,fd=%d): %s", free ? "" : "- ", routine, __LINE__,
                     free ? 0 : -1, static_cast<double>(range.start), static_cast<int>(range.length), file.descriptor(),
                     lock_error_text().c_str()),
              file);
  }
  return free;
}

// Another work area that holds the range is further out in this very call, so waiting for it would be for ever. Its
// lock is made strong enough for both, or, as a reader's cannot be, has to be the only one.
bool borrow_from_other_area(Handle file, ByteRange range, LockKind wanted) {
  for (const Handle other : other_handles_of(file)) {
    const auto held = platform::held_lock_at(other, range.start);
    if (!held) continue;
    if (held == LockKind::exclusive || wanted == LockKind::shared) return true;
    const platform::Status raised = platform::lock(other, range, LockKind::exclusive);
    if (raised || (raised.error() == EBADF && canSetWlock(other, range))) return true;
  }
  return false;
}

bool try_write_lock(Handle file, ByteRange range) {
  return try_lock(file, range, LockType::write) || borrow_from_other_area(file, range, LockKind::exclusive);
}

bool poll_for_write_lock(Handle file, ByteRange range) {
  constexpr int kPollPauseMs = 1;
  for (const Stopwatch polling; polling.seconds() < lock_settings.dPollSec;) {
    platform::sleep_ms(kPollPauseMs);
    vgs_process_events();
    if (try_write_lock(file, range)) return true;
  }
  return false;
}

bool trace_failure(const char* routine, const char* what, Handle file, int line = __builtin_LINE()) {
  if (traces_locks()) lockTrace(format("- %s()/%d %s %s", routine, line, what, lock_error_text().c_str()), file);
  return false;
}

}  // namespace

bool canSetRlock(Handle file, ByteRange range) { return can_set("canSetRlock", LockType::read, file, range); }
bool canSetWlock(Handle file, ByteRange range) { return can_set("canSetWlock", LockType::write, file, range); }

bool canSetRlockRetry(Handle file, ByteRange range, int limit_ms) {
  constexpr int kFirstPauseMs = 10;
  const Stopwatch waiting;
  bool free = canSetRlock(file, range);
  int retries = 0;
  for (; !free && limit_ms > 0 && waiting.milliseconds() <= limit_ms; ++retries) {
    platform::sleep_ms(kFirstPauseMs + retries * kPauseGrowthMs);
    free = canSetRlock(file, range);
  }
  if (retries > 0) {
    DV_TRACE(kTraceAreas, "%s %scanSetRlockRetry()/%d total retries=%d wait=%f sec, ret=%d\n", vgs_timestr(),
             free ? "" : "- ", __LINE__, retries, waiting.seconds(), free ? 0 : -1);
  }
  return free;
}

bool setReadLock(Handle file, ByteRange range) {
  return try_lock(file, range, LockType::read) || borrow_from_other_area(file, range, LockKind::shared) ||
         try_lock(file, range, LockType::read) || trace_failure("setReadLock", "read lock cannot be set", file);
}

bool setWriteLock(Handle file, ByteRange range) {
  if (try_lock(file, range, LockType::write)) return true;
  // Two readers that both wait to become the writer would never get there.
  release_lock(file, range);
  if (try_write_lock(file, range)) return true;
  if (lock_settings.vgsRetryUseWait != 1) return trace_failure("setWriteLock", "write lock cannot be set", file);
  if (poll_for_write_lock(file, range)) return true;
  DV_TRACE(kTraceLocks | kTraceAreas, "%s - setWriteLock()/%d wait-by-polling failed, trying SETLKW %s\n",
           vgs_timestr(), __LINE__, lock_error_text().c_str());
  return vgsFCNTLlock(LockCommand::set_and_wait, LockType::write, range, file) ||
         trace_failure("setWriteLock", "wait-write lock cannot be set", file);
}

bool setExclRlock(Handle file, ByteRange range) {
  const bool set = try_lock(file, range, LockType::read);
  const bool alone = set && canSetWlock(file, range);
  if (lock_settings.iLockTrace >= kTraceExclusiveReads) {
    lockTrace(format("setExclRlock()/%d %s,set READ=%d fd=%d offs=%.0f len=%d %s", __LINE__,
                     alone ? "WRITE:ok" : "WRITE:fail,UNLOCK:ok", set ? 0 : -1, file.descriptor(),
                     static_cast<double>(range.start), static_cast<int>(range.length), lock_error_text().c_str()),
              file);
  }
  return alone;
}

}  // namespace dv
