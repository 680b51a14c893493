// Whole records between the table file and memory, past the record buffer, the locks and the indexes.
//
// An exclusive table reads ahead into one window, which its own writes keep current, and a large one takes the records
// it reads here and there from a view of its file. While no index is open, the writes of the records past the count
// that the header last recorded, and while a GatheredWrites lives all its writes, stay in that window until it has to
// move or something needs them in the file. A shared table goes to the file, and reads ahead only while a
// SteadyReading lives.
#pragma once

#include <cstring>
#include <span>

#include "db/engine/table/state.h"

namespace dv {

// These answer false after an error. `caller` names the routine in its message.
bool read_record(DbfIdxState& table, uint32_t n, char* record, const char* caller);
// Into the record buffer, keeping `rec_blanks_from`, from the window or the file: the caller has found no trimmed copy
// of the record (restore_kept_record).
bool read_buffered_record(DbfIdxState& table, uint32_t n, const char* caller);

// From the trimmed copies, when they hold the record: a read that needs no file and cannot fail. `blanks_from` is where
// the blanks that end `record` begin, as far as is known, before and after. Inline, as a walk over wide records
// restores every record that it visits.
inline bool restore_trimmed(DbfIdxState& table, uint32_t n, char* record, size_t& blanks_from) {
  RecordWindow& window = table.window;
  if (!window.trimmed.holds(n)) return false;
  window.last_read = n;
  blanks_from = window.trimmed.restore(n, {record, table.usRecSize}, blanks_from);
  return true;
}
// The same into the record buffer.
inline bool restore_kept_record(DbfIdxState& table, uint32_t n) {
  return restore_trimmed(table, n, table.pucRec.data(), table.rec_blanks_from);
}
// Where record `n` stands in the read window, which must hold it.
inline char* window_slot(DbfIdxState& table, uint32_t n) {
  return table.window.start + size_t{n - table.window.first} * table.usRecSize;
}
// From the read window, when it holds the record: a read that needs no file and cannot fail, into the record buffer.
// Inline, as a walk over narrow records takes every record that it visits from there.
inline bool recall_windowed_record(DbfIdxState& table, uint32_t n) {
  RecordWindow& window = table.window;
  if (!window.holds(n)) return false;
  window.last_read = n;
  table.rec_blanks_from = TrimmedRecords::kNoBlanksKnown;
  std::memcpy(table.pucRec.data(), window_slot(table, n), table.usRecSize);
  return true;
}
// `before` is what the file holds, for undoing a write that fails half way.
bool write_record(DbfIdxState& table, uint32_t n, const char* record, std::string_view before, const char* caller);
// `write_record` of the record buffer to record `n` of an exclusive table whose writes are gathered, for a caller that
// asks `gathers_write` first: without the checks that such a table always passes.
bool gathers_write(const DbfIdxState& table, uint32_t n);
bool gather_write(DbfIdxState& table, uint32_t n);
// Whether the window holds record `n` or takes it as the next: a write of it gathers without writing what was gathered
// before, and so cannot fail.
bool joins_window(const DbfIdxState& table, uint32_t n);
// `gather_write` of a record buffer that differs from what the table holds of record `n` in its first byte alone, the
// deletion mark: where the trimmed copies hold the record, only that byte is set in its copy.
bool gather_mark_write(DbfIdxState& table, uint32_t n);
// Whether a new deletion mark of record `n` can go to the gathered writes from the record's trimmed copy alone, with
// no record buffer: the writes are gathered, and the copy takes the mark in place.
bool marks_kept_record(const DbfIdxState& table, uint32_t n);
// That write, which gives the record the bytes of its copy with `mark` first, for a caller that asked
// `marks_kept_record`. The record buffer is not looked at.
bool gather_kept_mark(DbfIdxState& table, uint32_t n, char mark);
// `gather_kept_mark` of up to `most` records from `first` on, one after the other, in one pass: as many as join the
// window without a write and are each one that `marks_kept_record` lets take the mark, up to the first that is not.
// Answers how many. For a caller that knows the table's writes to be gathered; nothing can fail.
uint32_t gather_kept_marks(DbfIdxState& table, uint32_t first, uint32_t most, char mark);
// Adds record LASTREC + 1 and counts it, in the header too unless the table is exclusive. After a failure the file and
// LASTREC are as before. A shared table holds the write lock, and has read the prefix under it.
bool append_record(DbfIdxState& table, const char* record, const char* caller);
// `store_change_without_writing` and then `append_record`, for a caller that appended the last record itself with
// `append_record` or `append_in_window`, changed it and nothing else, and has asked `appends_without_writing` for the
// next: the change is pending in the buffer, the window holds the record among the appends that it gathered, and the
// next record joins it. They take the steps that those take then, without the checks that cannot come out otherwise,
// and can no more fail or write the file.
void store_appended_change(DbfIdxState& table);
// Whether record `n` is one of the appends that the window holds among its gathered changes, so that `gather` of it
// comes to keeping its copies, as `store_appended_change` keeps them.
bool holds_gathered_append(const DbfIdxState& table, uint32_t n);
bool append_in_window(DbfIdxState& table, const char* record, const char* caller);
// `append_record` for a caller that has asked `appends_without_writing` and then at most stored the change that was
// pending with `store_change_without_writing`: the record only gathers, which cannot fail.
bool append_gathered(DbfIdxState& table, const char* record, const char* caller);
// How many records `append_record` adds one after the other from LASTREC + 1 on, while nothing else changes the table,
// to the gathered writes alone: each joins the window or starts it again with nothing to write first, so that none
// can fail. None while an append is under way that a BlankAhead has to know of. Storing the change that is pending,
// before the next, keeps to the window too, where the window holds its record.
uint32_t appends_without_writing(const DbfIdxState& table);

// Gives consecutive records from the trimmed copies, without reading, for a copy that leaves out the deleted ones: of a
// record marked for deletion only the mark is given, and the rest of its place keeps what it held. False when they are
// not all there. `blanks_from` says for each place where its blanks begin, before and after, as for
// TrimmedRecords::restore.
bool recall_records(const DbfIdxState& table, uint32_t first, std::span<size_t> blanks_from, char* records);

// Writes what was gathered. After a failure the gathered appends are gone from the file and from LASTREC. Inline,
// as every write and append of a table whose writes are not gathered asks it, and finds nothing to write.
bool write_gathered(DbfIdxState& table);
inline bool flush_gathered(DbfIdxState& table) { return !table.window.is_dirty() || write_gathered(table); }

// Gives the disk back the room that appends had set aside past the end of the file. For a table that closes.
void give_back_room(DbfIdxState& table);

// Lets the write of a change to the last record of an exclusive table, which an append stores before it adds its
// record, take the new blank record along: the two reach the file in one write. The append then finds its record
// written, or the error that kept it out, as if it had written it itself. A blank that no append came for is taken
// off again when the scope ends.
class [[nodiscard]] BlankAhead : Pinned {
 public:
  explicit BlankAhead(DbfIdxState& table);
  ~BlankAhead();

 private:
  DbfIdxState& table_;
  TableLink link_;
};

// Lets one command read the consecutive records of a shared table ahead, as an exclusive table does, while it holds
// the table's internal lock: no writer changes them until the lock goes. What was read ahead goes with the scope, which
// must end before the lock does. It does nothing where `held` is false.
class [[nodiscard]] SteadyReading : Pinned {
 public:
  SteadyReading(DbfIdxState& table, bool held);
  ~SteadyReading();

 private:
  DbfIdxState& table_;
  TableLink link_;
  bool steadied_;
};

// Lets one command gather its record writes into large ones. It may nest, and does nothing for a shared table.
//
//   GatheredWrites gathered(table);
//   ... append, change, delete ...
//   return gathered.finish();
class [[nodiscard]] GatheredWrites : Pinned {
 public:
  explicit GatheredWrites(DbfIdxState& table);
  // Without `finish`, as on a BREAK, this still writes what was gathered and reports a failure.
  ~GatheredWrites();

  // Writes the pending change and all that was gathered. False when anything gathered in this scope was lost; the
  // error has been raised.
  bool finish();
  // The same, and writes the last record of a shared table and the count of an exclusive one, so that a kill loses
  // none of the new records.
  bool finish_appending();

 private:
  void stop();

  DbfIdxState& table_;
  TableLink link_;
  unsigned failures_before_;
  bool gathering_ = true;
};

}  // namespace dv
