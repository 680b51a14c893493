#include "db/engine/lock/use_locks.h"

#include "core/file/sharing.h"
#include "db/engine/lock/lock42.h"
#include "db/engine/lock/lock_map.h"
#include "db/engine/lock/primitives.h"
#include "db/engine/lock/record_locks.h"
#include "db/engine/table/state.h"

namespace dv {
namespace {

using platform::ByteRange;
using platform::Handle;

int64_t end_of(ByteRange range) { return range.start + range.length; }

// `setExclRlock` that leaves nothing behind when it fails.
bool take_alone(Handle file, ByteRange range) {
  if (setExclRlock(file, range)) return true;
  release_lock(file, range);
  return false;
}

bool refused(const char* routine, const char* reason, Handle file, ByteRange range, int line = __builtin_LINE()) {
  if (lock_settings.iLockTrace > 1 || kTraceLocks.on()) {
    lockTrace(format("%s(%d)/%d %s setExclRlock(%d,%d,%d) : ret=-1, %s", routine, file.descriptor(), line, reason,
                     file.descriptor(), static_cast<int>(range.start), static_cast<int>(range.length),
                     lock_error_text().c_str()),
              file);
  }
  return false;
}

bool share_in_old_scheme(Handle file) {
  if (!canSetWlock(file, one_byte(ulUseArea))) return refused("diLockShared", "error from", file, one_byte(ulUseArea));
  for (int64_t slot = kOldUserSlots.start; slot < end_of(kOldUserSlots); ++slot) {
    if (take_alone(file, one_byte(slot))) return true;
  }
  return refused("diLockShared", "no user lock by", file, kOldUserSlots);
}

bool share_in_new_scheme(const DbfIdxState& table) {
  const Handle file = table.dbf.handle();
  const auto no_exclusive_user = [&] { return is_free_for(table, one_byte(ulExclPos)); };
  if (!no_exclusive_user()) return false;
  for (int64_t slot = kUserSlots.start; slot < end_of(kUserSlots); ++slot) {
    if (!try_lock(file, one_byte(slot), strongest_lock(table))) continue;
    if (no_exclusive_user()) return true;
    release_lock(file, one_byte(slot));
    break;
  }
  return false;
}

bool monopolize_in_new_scheme(const DbfIdxState& table) {
  const Handle file = table.dbf.handle();
  const auto no_other_user = [&] {
    return diTestFlockByte(table) && diTestRlockBytes(table) && is_free_for(table, kUserSlots);
  };
  if (!no_other_user() || !try_lock(file, one_byte(ulExclPos), strongest_lock(table))) return false;
  if (no_other_user()) return true;
  release_lock(file, one_byte(ulExclPos));
  return false;
}

bool holds(Handle file, int64_t position) { return platform::held_lock_at(file, position).has_value(); }

// A lock on a single byte of the range that the descriptor itself holds.
std::optional<ByteRange> own_byte_in(Handle file, ByteRange range) {
  for (const platform::Lock& own : platform::held_locks(file)) {
    if (own.range.length == 1 && own.range.start >= range.start && own.range.start < end_of(range)) return own.range;
  }
  return std::nullopt;
}

// The slots that others hold, and one more for a slot that the descriptor has to itself.
int count_slots(Handle file, ByteRange slots) {
  int users = 0;
  for (ByteRange rest = slots; rest.length > 0 && !canSetWlock(file, rest); ++rest.start, --rest.length) {
    users += !canSetWlock(file, one_byte(rest.start));
  }
  const std::optional<ByteRange> own = own_byte_in(file, slots);
  return users + (own && canSetWlock(file, *own));
}

bool lock_index(const char* routine, LockType type, Handle file, int a, int b) {
  const int position = lock_settings.iIdxLockPos;
  if (position < 0 || try_lock(file, one_byte(position), type)) return true;
  lockTrace(format("%s(%d,%d)/%d byte=%d", routine, a, b, __LINE__, position), file);
  return false;
}

}  // namespace

bool diLockShared(const DbfIdxState& table) {
  return table.iLockMode == kOldLockMode ? share_in_old_scheme(table.dbf.handle()) : share_in_new_scheme(table);
}

bool diLockExclusive(const DbfIdxState& table) {
  DV_TRACE(kTraceExclusiveUse, "%s diLockExclusive() %s/%d fd=%d fileoffs=0\n", vgs_timestr(),
           SourceLine::here().file_name(), __LINE__, table.dbf.number());
  if (table.iLockMode != kOldLockMode) return monopolize_in_new_scheme(table);
  return take_alone(table.dbf.handle(), kUseArea) ||
         refused("diLockExclusive", "cannot set", table.dbf.handle(), kUseArea);
}

bool diUseDbOn(DbfIdxState& table) {
  DV_TRACE(kTraceAreas, "%s diUseDbOn()/%d ovSelf=%p\n", vgs_timestr(), __LINE__, static_cast<void*>(&table));
  table.stat.exclusive = false;
  return vgsGetLock40Comp() ? lock42Shared(table) : diLockShared(table);
}

bool diUseDbExcl(DbfIdxState& table) {
  DV_TRACE(kTraceAreas, "%s diUseDbExcl()/%d ovSelf=%p\n", vgs_timestr(), __LINE__, static_cast<void*>(&table));
  return vgsGetLock40Comp() ? lock42Exclusive(table) : diLockExclusive(table);
}

int diCountUsers(Handle file) {
  if (traces_locks()) lockTrace(format("diCountUsers(%d)/%d", file.descriptor(), __LINE__), file);
  const bool new_scheme = others_use_new_scheme(file) || own_byte_in(file, kModeMarks);
  const ByteRange exclusive_mark = new_scheme ? one_byte(ulExclPos) : kOldExclusiveMark;
  if (!canSetWlock(file, exclusive_mark)) return kUsedExclusively;
  return holds(file, exclusive_mark.start) + count_slots(file, new_scheme ? kUserSlots : kOldUserSlots);
}

bool diLockIndexShar(Handle file, int a, int b) { return lock_index("diLockIndexShar", LockType::read, file, a, b); }
bool diLockIndexExcl(Handle file, int a, int b) { return lock_index("diLockIndexExcl", LockType::write, file, a, b); }

}  // namespace dv
