// Who may change a record, and how a change reaches the file and the indexes.
#include <algorithm>

#include "core/file/sharing.h"
#include "core/runtime.h"
#include "db/engine/lock/internal_lock.h"
#include "db/engine/table/header.h"
#include "db/engine/table/record_store.h"
#include "db/engine/table/records.h"

namespace dv {
namespace {

constexpr const char* kOperation = "FieldPut()";

WriteAccess refuse(DbfIdxState& table, Err number, const std::string& circumstance) {
  table.fail(kOperation, number,
             format("attempt to replace FIELD %s;area %s", circumstance.c_str(), table.acAlias.c_str()));
  return WriteAccess::refused;
}

// The contents are exchanged, not the buffers, because field variables point into `pucRec`.
void swap_with_backup(DbfIdxState& table) {
  std::swap_ranges(table.pucRec.begin(), table.pucRec.end(), table.pucBackup.begin());
  forget_blanks(table);
  forget_backup_blanks(table);
  diClearFieldFlags(table);
}

// False when the orders could not take the new keys.
bool replace_keys(DbfIdxState& table) {
  {
    swap_with_backup(table);
    const ScopeExit swap_back([&] { swap_with_backup(table); });
    synchronize_indexes(table, IndexSync::capture_old_keys);
  }
  const TemporaryScope temporaries;
  return send(table.self(), "indexreplace").is_true();
}

// The buffer does not count as changed meanwhile, or key expressions and error blocks would try to write it again.
bool write_change(DbfIdxState& table) {
  const uint32_t n = table.ulBufRec;
  bool written = false;
  table.ucRecStat.changed = false;
  const ScopeExit keep_if_unwritten([&] { table.ucRecStat.changed |= !written && table.ulBufRec == n; });

  const WriteLock lock(table, kOperation);
  written = lock && flush_rec(table, n);
  if (!written) return false;
  count_write(table);
  if (table.index_count == 0) return true;
  const bool kept = replace_keys(table);
  _goto(table, n);
  return kept;
}

// Taking the lock makes the table read the record again, so the change waits aside.
bool write_change_under_automatic_lock(DbfIdxState& table) {
  const uint32_t n = table.ulBufRec;
  const std::string change = table.pucRec;
  const auto restore_change = [&] {
    if (!table.stat.open || table.recno != n) return false;
    std::ranges::copy(change, table.pucRec.begin());
    forget_blanks(table);
    diClearFieldFlags(table);
    table.ulBufRec = n;
    return table.ucRecStat.changed = true;
  };

  table.ucRecStat.changed = false;
  const WriteAccess access = diCheckReplace(table);
  if (access == WriteAccess::refused) return restore_change(), false;
  const AutomaticLock lock(table, access == WriteAccess::auto_locked);
  const bool written = begin_change(table) && restore_change() && write_change(table);
  table.ucRecStat.changed = false;
  return written;
}

// `write_change` where the change goes no further than the gathered writes: the current record of an exclusive table
// that has no index, which needs neither lock nor keys. As there, the buffer does not count as changed meanwhile.
bool gathers_current_change(const DbfIdxState& table) {
  return table.stat.exclusive && table.index_count == 0 && table.ulBufRec != 0 && table.ulBufRec <= table.lastrec &&
         gathers_write(table, table.ulBufRec);
}

bool write_gathered_change(DbfIdxState& table, bool (*gather)(DbfIdxState&, uint32_t) = gather_write) {
  const uint32_t n = table.ulBufRec;
  bool written = false;
  table.ucRecStat.changed = false;
  const ScopeExit keep_if_unwritten([&] { table.ucRecStat.changed |= !written && table.ulBufRec == n; });
  written = gather(table, n);
  if (!written) return false;
  table.recno = n;
  count_write(table);
  return true;
}

// After a failed write the change is given up, and the record is read again when it is next wanted.
bool drop_change(DbfIdxState& table) {
  table.ucRecStat.changed = false;
  forget_record(table);
  return false;
}

bool write_current_change(DbfIdxState& table) {
  return may_write(table, table.ulBufRec) ? write_change(table) : write_change_under_automatic_lock(table);
}

// The table has moved on already, and goes back for a moment.
bool write_change_left_behind(DbfIdxState& table) {
  const ScopedValue recno(table.recno, table.ulBufRec);
  const ScopedValue bof(table.bof, false), eof(table.eof, false), found(table.ucRecStat.found, false);
  return write_current_change(table);
}

}  // namespace

bool may_lock_automatically(const DbfIdxState& table) {
  return table.ucRecStat.auto_lock && vgsGetAutoLock() > kAutoLockOff;
}

WriteAccess diCheckReplace(DbfIdxState& table) {
  if (grants_change_quietly(table)) return WriteAccess::granted;
  if (!table.stat.open) return refuse(table, Err::no_database, "in closed database");
  if (table.stat.read_only) return refuse(table, Err::file_write, "in read-only database");
  if (table.eof && flags.auto_append) send(table.self(), "append");
  if (table.eof) return refuse(table, Err::record_at_eof, "on EOF");
  if (table.lastrec == 0) return refuse(table, Err::record_at_eof, "in empty database");
  if (may_write(table, table.recno)) return WriteAccess::granted;
  if (!may_lock_automatically(table)) {
    return refuse(table, Err::not_locked, format("without lock;record %u", table.recno));
  }
  return call("autorlock", table.self()).is_true() ? WriteAccess::auto_locked : WriteAccess::refused;
}

bool AutomaticLock::write_and_unlock() {
  const bool stored = store_or_drop_change(table_);
  held_ = false;
  const TemporaryScope temporaries;
  call("autounlock", table_.self());
  return stored;
}

void AutomaticLock::release_quietly() noexcept {
  without_break([this] { write_and_unlock(); });
}

bool flush_rec(DbfIdxState& table, uint32_t n) {
  if (!table.stat.open || n == 0 || n > table.lastrec) {
    return table.fail(kOperation, table.stat.open ? Err::record_at_eof : Err::dbf_not_open, "area " + table.acAlias,
                      ErrorKind::internal);
  }
  if (!may_write(table, n)) {
    return table.fail(kOperation, Err::not_locked,
                      format("attempt to write record %u in %s", n, table.acAlias.c_str()));
  }
  if (!write_record(table, n, table.pucRec.data(), table.pucBackup, "flush_rec()")) return false;
  table.ucRecStat.changed = false;
  table.recno = n;
  return true;
}

Stored put_rec(DbfIdxState& table) {
  if (!table.ucRecStat.changed || !table.stat.open || table.lastrec == 0) return Stored::nothing;
  if (table.stat.read_only) {
    table.ucRecStat.changed = false;
    table.fail(kOperation, Err::file_write, "DBF is opened READ-ONLY in area " + table.acAlias);
    reload_record(table);
    return Stored::failed;
  }
  for (int i = 0; i < table.index_count; ++i) table.papIdx[i]->expect_change();
  const bool is_current = holds_current_record(table) && !table.eof;
  if (is_current && gathers_current_change(table))
    return write_gathered_change(table) ? Stored::written : Stored::failed;
  return (is_current ? write_current_change(table) : write_change_left_behind(table)) ? Stored::written
                                                                                      : Stored::failed;
}

// Not built as one function with the write-back in place: an index key's function or an error block may run inside
// it, on the stack that is left.
bool store_or_drop_change(DbfIdxState& table) {
  if (put_rec(table) != Stored::failed) return true;
  return drop_change(table);
}

bool marks_gathered(const DbfIdxState& table) {
  const bool is_current = holds_current_record(table) && !table.eof;
  return table.stat.open && !table.stat.read_only && is_current && gathers_current_change(table);
}

bool stores_without_writing(const DbfIdxState& table) {
  return !table.ucRecStat.changed || (marks_gathered(table) && table.window.holds(table.ulBufRec));
}

void store_change_without_writing(DbfIdxState& table) {
  if (!table.ucRecStat.changed) return;
  holds_gathered_append(table, table.ulBufRec) ? store_appended_change(table) : void(write_gathered_change(table));
}

bool store_mark_change(DbfIdxState& table) {
  return write_gathered_change(table, gather_mark_write) || drop_change(table);
}

bool marks_without_buffer(const DbfIdxState& table, uint32_t n) {
  const bool holds_other = n != table.ulBufRec && !table.ucRecStat.changed && !table.eof;
  return table.stat.open && !table.stat.read_only && table.stat.exclusive && table.index_count == 0 && holds_other &&
         n != 0 && n <= table.lastrec && marks_kept_record(table, n);
}

bool marks_without_writing(const DbfIdxState& table, uint32_t n) {
  return marks_without_buffer(table, n) && joins_window(table, n);
}

bool store_mark_without_buffer(DbfIdxState& table, char mark) {
  if (!gather_kept_mark(table, table.recno, mark)) return false;
  count_write(table);
  return true;
}

uint32_t store_following_marks(DbfIdxState& table, uint32_t most, char mark) {
  const uint32_t first = table.recno + 1;
  if (most == 0 || !marks_without_writing(table, first)) return 0;
  // The buffer's record is not one of them.
  const uint32_t below_buffer = table.ulBufRec >= first ? table.ulBufRec - first : UINT32_MAX;
  const uint32_t marked =
      gather_kept_marks(table, first, std::min({most, table.lastrec - table.recno, below_buffer}), mark);
  table.recno += marked;
  table.ucRecStat.found = table.bof = false;
  count_writes(table, marked);
  return marked;
}

}  // namespace dv
