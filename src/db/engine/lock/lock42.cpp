#include "db/engine/lock/lock42.h"

#include "db/engine/lock/primitives.h"
#include "db/engine/table/state.h"

namespace dv {
namespace {

constexpr int64_t kFirstUser = 0x3FFFF7FF, kUsers = 1024;
constexpr int64_t kGuard = 0x3FFFFC00, kLastReadSlot = 0x3FFFFFFF;
constexpr int64_t kToTheEnd = 0;

bool lockf_at(const DbfIdxState& table, int64_t position, LockfCommand command, int64_t length) {
  return table.dbf.handle().seek(position) && vgs_lockf(table.dbf.handle(), command, length);
}

bool rewind(DbfIdxState& table, const char* activity) {
  return table.dbf.handle().seek(0) || table.fail("Init()", Err::file_status, activity, ErrorKind::io);
}

}  // namespace

bool lock42Shared(DbfIdxState& table) {
  for (int64_t slot = kFirstUser; slot < kFirstUser + kUsers; ++slot) {
    if (lockf_at(table, slot, LockfCommand::try_lock, 1)) return rewind(table, "while trying to open non exclusive");
  }
  return false;
}

bool lock42Exclusive(DbfIdxState& table) {
  return lockf_at(table, kFirstUser, LockfCommand::try_lock, kUsers) && rewind(table, "while trying to open exclusive");
}

bool lock42WriteLock(const DbfIdxState& table) { return lockf_at(table, kGuard, LockfCommand::lock, kToTheEnd); }
void lock42Unlock(const DbfIdxState& table) { lockf_at(table, kGuard, LockfCommand::unlock, kToTheEnd); }

bool lock42ReadSlot(const DbfIdxState& table) {
  if (!lockf_at(table, kGuard, LockfCommand::lock, 1)) return false;
  for (int64_t slot = kGuard + 1; !lockf_at(table, slot, LockfCommand::try_lock, 1); ++slot) {
    if (slot < kLastReadSlot) continue;
    platform::sleep_ms(lock_settings.iRetryLockSleepMs);
    slot = kGuard;
  }
  return lockf_at(table, kGuard, LockfCommand::unlock, 1);
}

}  // namespace dv
