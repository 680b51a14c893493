// The current record. It is read when a field is needed and the buffer holds another; a changed one is written, with
// its keys, before the table moves, commits or closes.
#pragma once

#include <algorithm>

#include "core/settings.h"
#include "db/engine/table/record_store.h"
#include "db/engine/table/state.h"

namespace dv {

// Makes record `n` current and reads it, dropping any change in the buffer. False, with a blank buffer, beyond LASTREC
// and after an error.
bool fetch_rec(DbfIdxState& table, uint32_t n);

// Brings the current record into the buffer, after writing a pending change.
void reload_record(DbfIdxState& table);
// Makes record `n` the one that the buffer holds, readable and unchanged, with none of its fields decoded.
inline void hold_record(DbfIdxState& table, uint32_t n) {
  table.ulBufRec = table.recno = n;
  table.ucRecStat.changed = table.ucRecStat.unreadable = false;
  diClearFieldFlags(table);
}
// Record `n` from the trimmed copies, which must hold it: a read that needs no file and cannot fail. Out of line, so
// that the frame of a read that takes the record from the read window stays as it is.
bool hold_kept_record(DbfIdxState& table, uint32_t n);
// The fast layer of the reload of the current record, for an open table that is exclusive, with no change pending,
// whose trimmed copies or read window hold the record: it needs no file, no lock and no write. False, having read
// nothing, for any other. A record that it reloads is held as hold_record holds it, with none of its fields decoded.
// Always in place, as the first read of a field in each record that a walk visits asks it.
[[gnu::always_inline]] inline bool reload_open_without_file(DbfIdxState& table) {
  const uint32_t n = table.recno;
  if (!table.stat.exclusive || table.ucRecStat.changed || n == 0 || n > table.lastrec) return false;
  if (table.window.trimmed.holds(n)) return hold_kept_record(table, n);
  if (!recall_windowed_record(table, n)) return false;
  hold_record(table, n);
  return true;
}
// The same for a caller that has not found the table open.
inline bool reload_without_file(DbfIdxState& table) { return table.stat.open && reload_open_without_file(table); }
// Whether the buffer holds the current record, changed or not, so that a field of it needs no read. Inline, as every
// field that is read or written asks it.
inline bool holds_current_record(const DbfIdxState& table) { return table.recno == table.ulBufRec; }
// The same unless it is there already.
inline void get_rec(DbfIdxState& table) {
  if (!holds_current_record(table)) reload_record(table);
}
// `hold_for_change` of a record that the buffer does not hold readably, or that is none of the table's.
bool bring_for_change(DbfIdxState& table);
// Whether `hold_for_change` has nothing to read or report: the buffer holds the current record, readably, and it is
// one of the table's, from 1 to LASTREC. A table that is not open has none; while it opens, the buffer holds none.
inline bool holds_record_for_change(const DbfIdxState& table) {
  return holds_current_record(table) && !table.ucRecStat.unreadable && table.ulBufRec - 1 < table.lastrec;
}
// `begin_change` without the backup, for a change that cannot have to be undone. Inline, as every field that a program
// assigns to asks it of the record that the buffer holds.
inline bool hold_for_change(DbfIdxState& table) { return holds_record_for_change(table) || bring_for_change(table); }
// `get_rec` for a record that is about to be changed, and its backup. False after an error. The change then calls
// `note_written` for the bytes it writes. Inline, as every field put asks it.
inline bool begin_change(DbfIdxState& table) {
  if (!hold_for_change(table)) return false;
  diBackupRecord(table);
  return true;
}
// Has the next access read the record again, unless the buffer holds a change. Inline, as every append asks it.
inline void forget_record(DbfIdxState& table) {
  if (table.ucRecStat.changed) return;
  table.ulBufRec = 0;
  diClearFieldFlags(table);
}

enum class Stored { failed = -1, nothing = 0, written = 1 };

// Writes a pending change, always to the record it was made in, and brings the indexes up to date. After a failure,
// which is reported, the change is still pending and the indexes are untouched; or else the record is written, and
// the table has had to give its orders up for keys that they could not take.
Stored put_rec(DbfIdxState& table);
// `put_rec` before leaving the record or its lock: a change that cannot be written is dropped. False when it was, or
// when its keys were lost.
bool store_or_drop_change(DbfIdxState& table);
// Whether `store_or_drop_change` cannot fail and writes no file: no change is pending, or the change is of the current
// record, goes to the gathered writes, and finds the record in the window.
bool stores_without_writing(const DbfIdxState& table);
// That `store_or_drop_change`, for a caller that asked `stores_without_writing`.
void store_change_without_writing(DbfIdxState& table);
// Whether a change of the deletion mark alone, in a record buffer that holds no other change, goes to the gathered
// writes: the current record of an exclusive table with no index whose writes are gathered. Nothing then reads the
// record's backup, and those writes take the mark alone.
bool marks_gathered(const DbfIdxState& table);
// `store_or_drop_change` of such a change, for a caller that asked `marks_gathered` before it made the change.
bool store_mark_change(DbfIdxState& table);
// Whether a new deletion mark of the current record needs no record buffer: the buffer holds another record and no
// change, and the mark goes to the gathered writes from the record's trimmed copy, as `marks_gathered` lets it go from
// the buffer. The record is then read, mark and all, from that copy when it is next wanted; the buffer stays as it is.
// Of record `n`, the same where a move that reads nothing makes it current.
bool marks_without_buffer(const DbfIdxState& table, uint32_t n);
inline bool marks_without_buffer(const DbfIdxState& table) { return marks_without_buffer(table, table.recno); }
// That change, for a caller that asked `marks_without_buffer`. False when it could not be written; the error has been
// raised.
bool store_mark_without_buffer(DbfIdxState& table, char mark);
// Whether, besides, the mark is only gathered, with no write of what was gathered before: storing it cannot fail.
bool marks_without_writing(const DbfIdxState& table, uint32_t n);
inline bool marks_without_writing(const DbfIdxState& table) { return marks_without_writing(table, table.recno); }
// `store_mark_without_buffer` of the records that follow the current one, each made current in turn (no longer BOF,
// not found), as long as `marks_without_writing` holds of the next and up to `most` of them: the whole run at once.
// Answers how many; none can fail.
uint32_t store_following_marks(DbfIdxState& table, uint32_t most, char mark);

// Writes the buffer to record `n`, which must be locked. False after an error.
bool flush_rec(DbfIdxState& table, uint32_t n);

// Moves to record `n`, or to the phantom record when there is none such, with BOF for 0. The relations follow.
void _goto(DbfIdxState& table, uint32_t n);
// Sets EOF and moves to the blank record behind the last, whose number it answers.
uint32_t diGoPhantom(DbfIdxState& table);

// Whether SET DELETED and the filter let the current record through.
bool diCheckFilter(DbfIdxState& table);
// Whether they could hide any. Inline, since every skip asks.
inline bool hides_records(const DbfIdxState& table) { return flags.deleted || table.pvFilterBlk.is_block(); }

// Whether the table is exclusive or holds a lock that covers record `n`. Inline, as every change asks it.
inline bool may_write(const DbfIdxState& table, uint32_t n) {
  return table.stat.exclusive || table.stat.file_locked || std::ranges::binary_search(table.paulLckList, n);
}
bool may_lock_automatically(const DbfIdxState& table);

// Whether diCheckReplace grants a change of the current record without asking anybody or raising an error, which it
// asks first. Inline, as every field that is written asks it.
inline bool grants_change_quietly(const DbfIdxState& table) {
  return table.stat.open && !table.stat.read_only && !table.eof && table.lastrec != 0 && may_write(table, table.recno);
}
enum class WriteAccess { refused = -1, granted = 0, auto_locked = 1 };
// Whether the current record may be changed. A refusal has been reported. An automatic lock is the caller's to undo.
WriteAccess diCheckReplace(DbfIdxState& table);

// An automatic record lock that the caller has taken, if `held`. It is given back, with a commit, at the latest when
// the scope ends.
class [[nodiscard]] AutomaticLock : Pinned {
 public:
  AutomaticLock(DbfIdxState& table, bool held) : table_(table), held_(held) {}
  ~AutomaticLock() {
    if (held_) release_quietly();
  }

  // False when the change that was made under it could not be written.
  bool release() { return !held_ || write_and_unlock(); }

 private:
  bool write_and_unlock();
  void release_quietly() noexcept;

  DbfIdxState& table_;
  bool held_;
};

// The position of an order among the open indexes, or 0. It is named by number or by file: by `order` or, when that is
// NIL, by `fallback`; an empty value is the controlling order.
int diGetOrderNo(DbfIdxState& table, Value order, Value fallback = {});

}  // namespace dv
