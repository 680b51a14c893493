// Appending, deleting and recalling records.
#include <cstdio>

#include "core/settings.h"
#include "db/drivers/area/net_error.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/direct.h"
#include "db/drivers/dbfidx/operations.h"
#include "db/drivers/native_block.h"
#include "db/engine/index/order.h"
#include "db/engine/lock/internal_lock.h"
#include "db/engine/lock/record_locks.h"
#include "db/engine/table/addressing.h"
#include "db/engine/table/header.h"
#include "db/engine/table/records.h"

namespace dv {
namespace {

// ---- Appending ----

bool reaches_boundary(const DbfIdxState& table) { return !flags.large_file && table.lastrec >= diMaxRecCount(table); }

bool takes_another(const DbfIdxState& table) { return !reaches_boundary(table) && table.lastrec < kMaxRecords; }

bool has_room(const DbfIdxState& table, bool locks_record) {
  if (takes_another(table)) return true;
  const bool at_boundary = reaches_boundary(table);
  vgs_rte(Err::file_write, !at_boundary ? format("Limit of %u database records exceeded", kMaxRecords)
                           : locks_record
                               ? "Limit of 2GB reached, try SET LARGEFILE ON"
                               : format("Limit of %u database records below 2GB exceeded", diMaxRecCount(table)));
  return false;
}

// Under the write lock. On success the blank record is current, and locked where that is needed.
bool diAddRec(DbfIdxState& table, bool release) {
  if (!updat_dbfhdr(table)) return false;
  const uint32_t n = table.lastrec + 1;
  const bool locks_record = !table.stat.exclusive && !table.stat.file_locked;
  if (locks_record && release) dbf_funlock(table);
  if (!has_room(table, locks_record) || (locks_record && !dbf_rlock(table, n))) return false;

  bool added = false;
  const ScopeExit unlock_on_failure([&] { added || !locks_record || dbf_runlock(table, n); });
  added = add_blank_record(table, n);
  return added;
}

// Whether append_blank adds the record without a lock, a message, a sync or a write of the file, and so without an
// error: the table is exclusive and has no index, it has room for the record, the change that is pending is stored
// without a write, and the new record is only gathered.
bool appends_at_once(const DbfIdxState& table) {
  return table.stat.open && !table.stat.read_only && table.stat.exclusive && table.index_count == 0 &&
         !flags.commit_append && takes_another(table) && stores_without_writing(table) &&
         appends_without_writing(table) > 0;
}

// What append_blank comes to then.
bool append_at_once(DbfIdxState& table) {
  table.bof = table.ucRecStat.found = false;
  store_change_without_writing(table);
  return add_blank_record(table, table.lastrec + 1, append_gathered);
}

bool append_blank(DbfIdxState& table, bool release) {
  if (appends_at_once(table)) return append_at_once(table);
  if (!table.stat.open || table.stat.read_only) return false;
  table.bof = table.ucRecStat.found = false;
  const WriteLock lock(table, "DbAppend()");
  if (!lock) return false;
  const BlankAhead ahead(table);
  if (!store_or_drop_change(table) || !diAddRec(table, release)) return false;
  if (table.index_count > 0) {
    const TemporaryScope temporaries;
    send(table.self(), "indexappend");
  }
  // The record is only safe together with the count that includes it.
  if (flags.commit_append && (!table.stat.exclusive || flush_dbfhdr(table))) table.dbf.sync();
  return true;
}

// For a developer who traces both tables and indexes: stops while the files are as the failure has left them.
void pause_if_out_of_step(DbfIdxState& table) {
  if (!kTraceAreas.on() || !kTraceIndexes.on() || diIdxOutOfSync(table) == IndexError::none) return;
  trace("check dumpidx, dumpdbf - then any key...");
  (void)std::getchar();
}

// append([lReleaseLocks])
Value append(DbfIdxState& table, Args args) {
  const bool added = append_blank(table, !args.has(0) || args.truth_or(0, true));
  vgsSetNetErr(!added);
  if (!added) pause_if_out_of_step(table);
  return added ? Value(true) : task_failed(table);
}

// The fast layer of append, which DBAPPEND asks before the message: while its task is unseen, an append at once is all
// that the task does.
bool append_unseen(Value self) {
  DbfIdxState& table = plain_table_of(self);
  if (!task_is_unseen(table) || !appends_at_once(table)) return false;
  append_at_once(table);
  end_unseen_task(table);
  return true;
}

// ---- Deleting and recalling ----

struct Marking {
  char mark;
  const char* operation;
};
constexpr Marking kDelete{kDeletedMark, "Delete()"}, kRecall{kActiveMark, "Recall()"};

bool lock_for_marking(DbfIdxState& table, const Marking& marking) {
  if (may_lock_automatically(table)) return call("autorlock", table.self()).is_true();
  table.fail(marking.operation, Err::not_locked, format("rec %u not locked", table.recno));
  vgsSetNetErr(true);
  return false;
}

bool mark_record(DbfIdxState& table, const Marking& marking) {
  vgsSetNetErr(false);
  if (!table.stat.open || table.stat.read_only || table.eof || table.recno > table.lastrec) return false;
  const bool needs_lock = !may_write(table, table.recno);
  if (needs_lock && !lock_for_marking(table, marking)) return false;
  if (marks_without_buffer(table)) return store_mark_without_buffer(table, marking.mark);
  AutomaticLock lock(table, needs_lock);
  const bool mark_alone = !table.ucRecStat.changed;
  if (!hold_for_change(table)) return false;
  const bool gathered = mark_alone && marks_gathered(table);
  if (!gathered) diBackupRecord(table);
  table.pucRec[0] = marking.mark;
  note_written(table, sizeof marking.mark);
  table.ucRecStat.changed = true;
  const bool stored = gathered ? store_mark_change(table) : store_or_drop_change(table);
  return lock.release() && stored;
}

// One task, however many records it marks.
Value mark_records(DbfIdxState& table, const Marking& marking, Value for_condition, Value while_condition = {},
                   Value range = {}) {
  const NestedTasks nested(table);
  const Value step = native_block([&] { return mark_record(table, marking); });
  return send(table.self(), "eval", step, for_condition, while_condition, range);
}

// delete([xFor], [xWhile], [xRange]), recall(...): without arguments, the current record.
template <const Marking& marking>
Value mark(DbfIdxState& table, Args args) {
  constexpr int kScopeArguments = 3;
  if (!table.stat.open) return false;
  if (args.count() > kScopeArguments) {
    return table.fail(marking.operation, Err::argument_count, "[<cbFor>|<cFor)], [<cbWhile>|<cWhile>], [<uSope>]");
  }
  if (args.count() > 0) return mark_records(table, marking, args[0], args[1], args[2]);
  if (mark_record(table, marking)) return true;
  return marking.mark == kDeletedMark ? task_failed(table) : Value(false);
}

template <const Marking& marking>
Value mark_all(DbfIdxState& table, Args) {
  return table.stat.open ? mark_records(table, marking, vgs_true_block) : Value(false);
}

Value deleteorder(DbfIdxState& table, Args) {
  return table.fail("DeleteOrder()", Err::illegal_method, "not supported");
}

// refresh(): drops a change that is not written yet, and reads the record again.
Value refresh(DbfIdxState& table, Args) {
  table.ucRecStat.changed = false;
  reload_record(table);
  return true;
}

}  // namespace

uint32_t room_for_records(const DbfIdxState& table) {
  if (!takes_another(table)) return 0;
  const uint32_t below_limit = kMaxRecords - table.lastrec;
  return flags.large_file ? below_limit : std::min(below_limit, diMaxRecCount(table) - table.lastrec);
}

bool add_blank_record(DbfIdxState& table, uint32_t n) { return add_blank_record(table, n, append_record); }

void add_record_changes(Class& c) {
  common_driver_members.append = as_task<"append", append>;
  c.method("append", common_driver_members.append);
  common_driver_members.append_at_once = append_unseen;
  common_driver_members.delete_record = as_task<"delete", mark<kDelete>>;
  c.method("delete", common_driver_members.delete_record);
  add_task<"recall", mark<kRecall>>(c);
  add_task<"deleteall", mark_all<kDelete>>(c);
  add_task<"recallall", mark_all<kRecall>>(c);
  add_task<"refresh", refresh>(c);
  c.method("deleteorder", on_table<deleteorder>);
}

}  // namespace dv
