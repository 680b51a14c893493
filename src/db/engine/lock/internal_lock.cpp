#include "db/engine/lock/internal_lock.h"

#include <cstring>
#include <optional>

#include "core/file/sharing.h"
#include "core/frame/statement_hook.h"
#include "core/startup/signals.h"
#include "core/trace/callstack.h"
#include "db/engine/lock/header_lock.h"
#include "db/engine/lock/lock42.h"
#include "db/engine/lock/lock_map.h"
#include "db/engine/lock/primitives.h"
#include "platform/system.h"

namespace dv {
namespace {

enum InternalLockBits { kTakeReadLocks = 1, kTakeWriteLocks = 2 };

// The break key waits while any table is write-locked, so that it never leaves a record half written.
std::optional<BreakHeld> break_held;
int write_locked_tables = 0;

void set_levels(DbfIdxState& table, int reads, int writes) {
  write_locked_tables += (writes > 0) - (table.iWriteLocks > 0);
  table.iReadLocks = reads;
  table.iWriteLocks = writes;
  if (write_locked_tables == 0) break_held.reset();
  if (write_locked_tables > 0 && !break_held) break_held.emplace();
}

std::string levels_text(const DbfIdxState& table) {
  return format("fd=%d, Excl=%d, Read=%d, Write=%d", table.dbf.number(), table.stat.exclusive, table.iReadLocks,
                table.iWriteLocks);
}

void trace_step(const char* routine, const DbfIdxState& table, const char* label, const char* note = "",
                SourceLine where = SourceLine::here()) {
  DV_TRACE(kTraceLocks, "%s %s2() %s/%d from:%s %s%s %s\n", vgs_timestr(), routine, where.file_name(), where.line,
           label, note, levels_text(table).c_str(), vgsCallstack());
}

// Traces the entry and the exit of one of the three routines.
class [[nodiscard]] TracedLockCall : Pinned {
 public:
  TracedLockCall(const char* routine, const char* worker, const DbfIdxState& table, const char* label)
      : routine_(routine), worker_(worker), table_(table), label_(label) {
    if (traces_each_call()) lockTrace(format("%s() %s", routine, levels_text(table).c_str()), table.dbf.handle());
    trace_step(routine, table, label);
  }
  ~TracedLockCall() {
    if (traces_each_call() || (lock_settings.iLockTrace != 0 && lock_settings.iLockErrno != 0)) {
      lockTrace(format("%s() after %s() %s, file=%s", routine_, worker_, levels_text(table_).c_str(),
                       table_.acFileName.c_str()),
                table_.dbf.handle());
    }
    trace_step(routine_, table_, label_);
  }

 private:
  static bool traces_each_call() {
    constexpr int kTraceInternalLocks = 6;
    return lock_settings.iLockTrace >= kTraceInternalLocks || lock_settings.iLockTrace == -1;
  }

  const char *routine_, *worker_;
  const DbfIdxState& table_;
  const char* label_;
};

using Attempt = bool (*)(const DbfIdxState&);

void trace_totals(const char* routine, bool locked, const Stopwatch& waiting, int polls, int waits) {
  DV_TRACE(kTraceLocks | kTraceAreas, "%s %s2() %s/%d ret=%d total wait=%fsec, %d*polling, %d*waiting\n", vgs_timestr(),
           routine, SourceLine::here().file_name(), __LINE__, locked ? 0 : -1, waiting.seconds(), polls, waits);
}

bool poll(const DbfIdxState& table, Attempt attempt) {
  for (const Stopwatch polling; polling.seconds() < lock_settings.dPollSec; platform::sleep_ms(1)) {
    if (attempt(table)) return true;
  }
  return false;
}

// Polls and pauses in turn until SET(_SET_LOCK_WAIT) seconds have passed.
bool keep_trying(const char* routine, const DbfIdxState& table, const char* label, Attempt attempt) {
  constexpr int kMostPasses = 100;
  const Stopwatch waiting;
  bool locked = attempt(table);
  int pass = 0;
  for (; !locked && pass < kMostPasses && waiting.seconds() < settings.lock_wait_seconds; ++pass) {
    locked = lock_settings.iLockPolling && poll(table, attempt);
    if (locked || waiting.seconds() >= settings.lock_wait_seconds) continue;
    trace_step(routine, table, label, "after polling err=EDEADLK ");
    platform::sleep_ms(lock_settings.iRetryLockSleepMs + pass * kPauseGrowthMs);
    vgs_process_events();
    locked = attempt(table);
  }
  if (pass > 0) trace_totals(routine, locked, waiting, pass, pass - locked);
  return locked;
}

// In the new scheme a writer tries again in bursts: many attempts at once, then a few with growing pauses.
bool write_lock_in_bursts(const DbfIdxState& table) {
  constexpr int kImmediate = 50, kPaused = 10;
  const Stopwatch waiting;
  const auto in_time = [&] { return waiting.seconds() < settings.lock_wait_seconds; };
  const auto again = [&](int pause_ms) {
    diInternUnlock(table);
    platform::sleep_ms(pause_ms);
    return diInternWriteLock(table);
  };
  bool locked = diInternWriteLock(table);
  int polls = 0, waits = 0;
  while (!locked && in_time()) {
    for (int n = 0; n < kImmediate && !locked && in_time(); ++n, ++polls) locked = again(0);
    int pause = lock_settings.iRetryLockSleepMs;
    for (int n = 0; n < kPaused && !locked && in_time(); ++n, ++waits, pause += kPauseGrowthMs) locked = again(pause);
  }
  if (polls + waits > 0) trace_totals("local_wrlock", locked, waiting, polls, waits);
  return locked;
}

void trace_avoidance(const char* after, const DbfIdxState& table) {
  if (lock_settings.iLockTrace == 0) return;
  lockTrace(
      format("%s %s ---> AVOIDING DEADLOCK on file %s", after, levels_text(table).c_str(), table.acFileName.c_str()),
      table.dbf.handle());
}

enum class Taken { nothing, read_lock, write_lock };

Taken taken_if(bool locked, Taken what) { return locked ? what : Taken::nothing; }

// In the old scheme a reader that does not get in competes as a writer instead.
Taken read_lock_by_other_means(const DbfIdxState& table) {
  trace_avoidance("local_rdlock() after diInternReadLock()", table);
  if (vgsGetLock40Comp()) return lock42Unlock(table), taken_if(lock42WriteLock(table), Taken::write_lock);
  if (table.stat.read_only) return taken_if(diInternReadLock(table), Taken::read_lock);
  return taken_if(diInternWriteLock(table), Taken::write_lock);
}

bool wait_for_header(const DbfIdxState& table, const char* label) {
  if (!lock_settings.iRdlockWaitRetry || table.stat.read_only) return false;
  trace_step("local_rdlock", table, label, "retry by SETLKW err=EDEADLK ");
  vgs_process_events();
  const platform::ByteRange header = table.iLockMode == kOldLockMode ? kOldHeaderLock : one_byte(ulHdrLockPos);
  return static_cast<bool>(vgsFCNTLlock(LockCommand::set_and_wait, LockType::write, header, table.dbf.handle()));
}

bool write_lock_after_pauses(const DbfIdxState& table, const char* label) {
  trace_avoidance("local_wrlock() after diInternWriteLock()", table);
  for (int retry = 0; retry <= lock_settings.iDeadlockRetrySec; ++retry) {
    if (try_lock(table.dbf.handle(), kOldHeaderLock, LockType::write)) return true;
    trace_step("local_wrlock", table, label,
               format("ret=-1 iRetry=%d iRetrySec=%d ", retry, lock_settings.iDeadlockRetrySec).c_str());
    platform::sleep_ms(1000);
  }
  return false;
}

bool report_failure(DbfIdxState& table, const char* label, const char* activity, bool only_warn = false) {
  const int error = lock_settings.iLockErrno;
  std::string text =
      format("errno = %d (%s);%s by PID=%d;Alias %s = %s %s", error,
             error == EDEADLK ? "Dead Lock" : platform::error_text(error).c_str(), activity, platform::process_id(),
             table.acAlias.c_str(), table.acFileName.c_str(), diLockHolder(table.dbf.handle()).c_str());
  if (error == EDEADLK) text += ";Note: check e.g. for cross/circular relations";
  if (error == EINTR) return table.fail(label, Err::too_many_locks, text);
  if (only_warn) return table.fail(label, Err::developer_warning, text + ";FCNTL ReadLock failure");
  return table.fail(label, Err::lock_failure, text);
}

Taken take_read_lock(const DbfIdxState& table, const char* label) {
  if ((settings.multi_user_security & kTakeReadLocks) == 0) return Taken::read_lock;
  if (keep_trying("local_rdlock", table, label, diInternReadLock)) return Taken::read_lock;
  if (table.iLockMode == kOldLockMode) {
    if (const Taken taken = read_lock_by_other_means(table); taken != Taken::nothing) return taken;
  }
  return taken_if(wait_for_header(table, label), Taken::read_lock);
}

bool take_write_lock(const DbfIdxState& table, const char* label) {
  if ((settings.multi_user_security & kTakeWriteLocks) == 0) return true;
  if (table.iLockMode != kOldLockMode) return write_lock_in_bursts(table);
  if (keep_trying("local_wrlock", table, label, diInternWriteLock)) return true;
  if (write_lock_after_pauses(table, label)) return true;
  // The attempts gave up the read lock that an outer level counts on.
  const ScopedValue keep_error(lock_settings.iLockErrno, 0);
  if (table.iReadLocks > 0) diInternReadLock(table);
  return false;
}

// A read lock asked for inside a held one counts one level more of it.
bool nests_in_held_lock(DbfIdxState& table) {
  if (table.iWriteLocks > 0) return ++table.iWriteLocks, true;
  if (table.iReadLocks > 0) return ++table.iReadLocks, true;
  return false;
}

}  // namespace

bool local_rdlock(DbfIdxState& table, const char* label) {
  if (!table.dbf.is_open()) return false;
  if (table.stat.exclusive) return true;
  const TracedLockCall traced("local_rdlock", "diInternReadLock", table, label);
  if (nests_in_held_lock(table)) return true;
  switch (take_read_lock(table, label)) {
    case Taken::read_lock: return ++table.iReadLocks, true;
    case Taken::write_lock: return set_levels(table, 0, 1), true;  // which holds the break key off
    case Taken::nothing: break;
  }
  return report_failure(table, label, "while trying to set internal read lock",
                        std::strcmp(label, "RereadHeader()") == 0);
}

bool try_local_rdlock(DbfIdxState& table, const char* label) {
  if (!table.dbf.is_open()) return false;
  if (table.stat.exclusive) return true;
  const TracedLockCall traced("try_local_rdlock", "diInternReadLock", table, label);
  if (nests_in_held_lock(table)) return true;
  if ((settings.multi_user_security & kTakeReadLocks) != 0) {
    const ScopedValue keep_error(lock_settings.iLockErrno, lock_settings.iLockErrno);
    if (!diInternTryReadLock(table)) return false;
  }
  return ++table.iReadLocks, true;
}

bool local_wrlock(DbfIdxState& table, const char* label) {
  if (!table.dbf.is_open()) return false;
  if (table.stat.exclusive) return true;
  if (table.stat.read_only) return local_rdlock(table, "local_wrlock2()");
  const TracedLockCall traced("local_wrlock", "diInternWriteLock", table, label);
  if (table.iWriteLocks == 0 && !take_write_lock(table, label)) {
    return report_failure(table, label, "while trying to make internal write lock");
  }
  set_levels(table, 0, table.iReadLocks + table.iWriteLocks + 1);
  return true;
}

void local_rwulock(DbfIdxState& table, const char* label) {
  if (table.stat.exclusive) return;
  const TracedLockCall traced("local_rwulock", "diInternUnlock", table, label);
  set_levels(table, std::max(table.iReadLocks - 1, 0), std::max(table.iWriteLocks - 1, 0));
  if (table.iReadLocks + table.iWriteLocks > 0) return;
  if (vgsGetLock40Comp()) lock42Unlock(table);
  diInternUnlock(table);
}

void abandon_internal_lock(DbfIdxState& table) { set_levels(table, 0, 0); }

// The system does not tell which process is behind a lock that belongs to a descriptor, and calls it -1.
std::string diLockHolder(platform::Handle file) {
  const auto holder = platform::conflicting_lock(file, kOldHeaderLock, platform::LockKind::exclusive).value_or({});
  if (!holder) return "";
  return format(";already %s-locked (%d..%d) by PID=-1",
                holder->kind == platform::LockKind::exclusive ? "write" : "read", static_cast<int>(holder->range.start),
                static_cast<int>(holder->range.start + holder->range.length - 1));
}

}  // namespace dv
