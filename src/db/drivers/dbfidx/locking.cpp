// Record and file locks as a program sees them. A lock makes the table read again; an unlock makes it write first.
#include "core/global_settings.h"
#include "core/settings.h"
#include "db/drivers/area/work_area.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/operations.h"
#include "db/engine/lock/internal_lock.h"
#include "db/engine/lock/lock_map.h"
#include "db/engine/lock/record_locks.h"
#include "db/engine/lock/use_locks.h"
#include "db/engine/table/header.h"
#include "db/engine/table/record_store.h"
#include "db/engine/table/records.h"

namespace dv {
namespace {

enum UnlockCommit { kCommitThisTable = 1, kCommitAllTables = 2 };

void trace_locks(const char* message, const DbfIdxState& table, SourceLine where = SourceLine::here()) {
  DV_TRACE(kTraceLocks, "dbfidx:%s() %s/%d fd=%d, Excl=%d, locked=%d Read=%d, Write=%d %s\n", message,
           where.file_name(), where.line, table.dbf.number(), table.stat.exclusive, table.stat.file_locked,
           table.iReadLocks, table.iWriteLocks, vgsCallstack());
}

// What others changed before the lock was taken is to be seen.
void read_again(DbfIdxState& table, const char* label) {
  const ReadLock lock(table, label);
  forget_record(table);
  updat_dbfhdr(table);
}

// An exclusive table needs no lock, but a program that takes one expects the file to hold what it appended: a failure
// to write it is reported, and the lock is granted all the same.
bool lock_record(DbfIdxState& table, uint32_t n) {
  if (table.stat.exclusive) {
    flush_gathered(table);
    return true;
  }
  if (!dbf_rlock(table, n)) return false;
  if (n == table.recno) read_again(table, "Rlock()");
  if (n == table.ulBufRec && n != table.recno) forget_record(table);
  return true;
}

// The record that an optional argument names, or 0.
uint32_t named_record(Args args) { return args.is_numeric(0) ? record_number(args[0]) : 0; }

Value flock(DbfIdxState& table, Args) {
  trace_locks("flock", table);
  if (table.stat.exclusive || table.stat.file_locked) {
    flush_gathered(table);
    return table.stat.file_locked = true;
  }
  unlock_table(table);
  if (!dbf_flock(table)) return false;
  read_again(table, "Flock()");
  return true;
}

// rlock([nRecord]): without a number it locks the current record, in place of all others.
Value rlock(DbfIdxState& table, Args args) {
  if (args.number_or(0, 0) != 0) return named_record(args) != 0 && lock_record(table, named_record(args));
  if (!table.stat.exclusive) unlock_table(table);
  return lock_record(table, table.recno);
}

Value lockcurrentrecord(DbfIdxState& table, Args) {
  trace_locks("rlock", table);
  return lock_record(table, table.recno);
}

// rlockverify(): locks the current record only if it still is what the program has seen. The comparison comes after
// the lock, or another process could change the record in between.
Value rlockverify(DbfIdxState& table, Args) {
  const uint32_t n = table.recno;
  if (table.stat.exclusive || table.ucRecStat.changed || diLckListGet(table, n) == n) return true;
  if (table.ulBufRec != n || n > table.lastrec) return lock_record(table, n);
  if (!dbf_rlock(table, n)) return false;
  forget_backup_blanks(table);
  if (read_record(table, n, table.pucBackup.data(), "rlockverify()") && table.pucBackup == table.pucRec) {
    return lock_record(table, n);
  }
  dbf_runlock(table, n);
  return false;
}

// unlock([nRecord])
Value unlock(DbfIdxState& table, Args args) {
  const bool names_none = args.number_or(0, 0) != 0 && named_record(args) == 0;
  return names_none || unlock_table(table, named_record(args));
}

Value rlocklist(DbfIdxState& table, Args) {
  const Value list = make_array();
  for (const uint32_t n : table.paulLckList) list.append(n);
  return list;
}

Value usersdbf(DbfIdxState& table, Args) { return table.stat.open ? diCountUsers(table.dbf.handle()) : -1; }

// True when it has committed this table.
bool commit_before_unlock(DbfIdxState& table) {
  const int policy = vgsGlobSettingI(gset::unlock_commit, 0);
  const bool commits = ((policy & kCommitThisTable) != 0 || flags.auto_commit) && table.iLockMode > kOldLockMode;
  if (commits) commit_table(table);
  if ((policy & kCommitAllTables) != 0) call("dbcommital");
  return commits || (policy & kCommitAllTables) != 0;
}

}  // namespace

bool unlock_table(DbfIdxState& table, uint32_t record) {
  if (!table.stat.open) return true;
  DV_TRACE(kTraceAreas, "%s dbfidx:unlock():%d WA=%d alias=%s autoCommit=%d newLocks=%d excl=%d %s\n", vgs_timestr(),
           __LINE__, table.pxArea ? table.pxArea->areaNo : 0, table.acAlias.c_str(), flags.auto_commit, table.iLockMode,
           table.stat.exclusive, vgsCallstack());
  if (table.stat.exclusive) return table.stat.file_locked = false, true;

  const ScopedValue bof(table.bof, table.bof), eof(table.eof, table.eof);
  const ScopedValue found(table.ucRecStat.found, table.ucRecStat.found);
  const bool stored = (record != 0 && record != table.ulBufRec) || store_or_drop_change(table);
  const bool committed = commit_before_unlock(table);
  const bool released = record != 0 ? dbf_runlock(table, record) : dbf_funlock(table);
  if (table.iLockMode == kOldLockMode && !committed) commit_table(table);
  return stored && released;
}

void add_locking(Class& c) {
  add_task<"flock", flock>(c);
  add_task<"rlock", rlock>(c);
  add_task<"lockcurrentrecord", lockcurrentrecord>(c);
  add_task<"rlockverify", rlockverify>(c);
  add_task<"unlock", unlock>(c);
  add_task<"usersdbf", usersdbf>(c);
  c.access("rlocklist", on_table<rlocklist>);
}

}  // namespace dv
