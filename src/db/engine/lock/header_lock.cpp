#include "db/engine/lock/header_lock.h"

#include "core/error/raise.h"
#include "core/settings.h"
#include "db/engine/lock/lock_map.h"
#include "db/engine/lock/primitives.h"

namespace dv {
namespace {

bool is_old_scheme(const DbfIdxState& table) { return table.iLockMode == kOldLockMode; }
bool needs_memo_lock(const DbfIdxState& table) { return !table.stat.read_only && !table.stat.exclusive; }

platform::ByteRange memo_range(const DbfIdxState& table, int64_t lock_byte) {
  return is_old_scheme(table) ? kOldMemoLock : one_byte(lock_byte);
}

// `pattern` takes the line, the descriptor and the error.
bool header_lock_failed(const DbfIdxState& table, const char* pattern, int line = __builtin_LINE()) {
  if (traces_locks())
    lockTrace(format(pattern, line, table.dbf.number(), lock_error_text().c_str()), table.dbf.handle());
  lock_settings.iLockErrno = EDEADLK;
  return false;
}

bool lock_header_byte(const DbfIdxState& table) {
  return table.stat.read_only || setWriteLock(table.dbf.handle(), one_byte(ulHdrLockPos)) ||
         header_lock_failed(table, "diInternReadLock()/%d error from setReadLock(fd=%d): ret=-1, ret2=-1 %s");
}

bool try_memo_lock(const DbfIdxState& table, const DataFile& file, int64_t lock_byte) {
  if (setWriteLock(file.handle(), memo_range(table, lock_byte))) return true;
  DV_TRACE(kTraceLocks,
           is_old_scheme(table) ? "%s diInternDbtLock()/%d error from setWriteLock(fd=%d,0,2) : ret=-1, %s\n"
                                : "%s diInternRDbtLock()/%d error from vgsFCNTLlock(fd=%d): ret=-1, ret2=-1 %s\n",
           vgs_timestr(), __LINE__, file.number(), lock_error_text().c_str());
  return false;
}

}  // namespace

bool diInternReadLock(const DbfIdxState& table) {
  if (!is_old_scheme(table)) return lock_header_byte(table);
  return setReadLock(table.dbf.handle(), kOldHeaderLock) ||
         header_lock_failed(table, "diInternReadLock()/%d error from setReadLock(fd=%d,0,2): ret=-1, %s");
}

bool diInternTryReadLock(const DbfIdxState& table) {
  if (!is_old_scheme(table))
    return table.stat.read_only || try_lock(table.dbf.handle(), one_byte(ulHdrLockPos), LockType::write);
  return try_lock(table.dbf.handle(), kOldHeaderLock, LockType::read);
}

bool diInternWriteLock(const DbfIdxState& table) {
  if (!is_old_scheme(table)) return lock_header_byte(table);
  return setWriteLock(table.dbf.handle(), kOldHeaderLock) ||
         header_lock_failed(table, "diInternWriteLock()/%d error from setWriteLock(fd=%d,0,2) : ret=-1, %s");
}

void diInternUnlock(const DbfIdxState& table) {
  release_lock(table.dbf.handle(), is_old_scheme(table) ? kOldHeaderLock : one_byte(ulHdrLockPos));
}

bool diInternRDbtLock(DbfIdxState& table, const DataFile& file, int64_t lock_byte) {
  constexpr int kMostRetries = 101;
  if (!needs_memo_lock(table)) return true;
  const Stopwatch waiting;
  for (int retries = 0; !try_memo_lock(table, file, lock_byte); ++retries) {
    if (retries == kMostRetries || waiting.seconds() >= settings.lock_wait_seconds) {
      vgs_rte(Err::developer_warning,
              format("Could not lock .dbt file;for %s %s", table.acFileName.c_str(), lock_error_text().c_str()));
      // The warning reaches only a developer, and the user is about to lose a text.
      return table.fail("FieldPut()", Err::lock_failure, file.path());
    }
    platform::sleep_ms(lock_settings.iRetryLockSleepMs + std::max(retries - 1, 0) * kPauseGrowthMs);
  }
  return true;
}

void diInternRDbtUnlock(const DbfIdxState& table, const DataFile& file, int64_t lock_byte) {
  if (needs_memo_lock(table)) release_lock(file.handle(), memo_range(table, lock_byte));
}

}  // namespace dv
