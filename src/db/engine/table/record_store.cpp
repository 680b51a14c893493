#include "db/engine/table/record_store.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "core/error/raise.h"
#include "core/error/sequence.h"
#include "db/engine/table/addressing.h"
#include "db/engine/table/format.h"
#include "db/engine/table/header.h"
#include "db/engine/table/records.h"

namespace dv {
namespace {

constexpr size_t kWindowBytes = size_t{256} * 1024;
constexpr size_t kFirstReadAhead = size_t{8} * 1024;
constexpr size_t kReadAheadGrowth = 4;
constexpr size_t kPageBytes = 4096, kLineBytes = 64;

// Where the places of a run of records that begins at `position` in the file lie in the window's bytes. The system
// copies the window to the file's pages, and back, many times slower where the two lie less than a cache line apart
// in their pages: each load of the copy then waits on a store that it only seems to depend on. The places stay where
// they are unless they would lie so for this run, and then lie in memory as the run lies in the file's pages.
char* start_of_places(const RecordWindow& window, int64_t position) {
  const auto in_page = [](const void* address) { return reinterpret_cast<uintptr_t>(address) % kPageBytes; };
  const size_t in_file = static_cast<uint64_t>(position) % kPageBytes;
  if (window.start) {
    const size_t apart = (in_file + kPageBytes - in_page(window.start)) % kPageBytes;
    if (apart >= kLineBytes && apart <= kPageBytes - kLineBytes) return window.start;
  }
  return window.bytes.get() + (in_file + kPageBytes - in_page(window.bytes.get())) % kPageBytes;
}

// What was known of the blanks of the places is lost when they move. The caller marks the first `refilled` places
// itself, as it fills them.
void restart_window(DbfIdxState& table, uint32_t first, size_t refilled = 0) {
  RecordWindow& window = table.window;
  std::vector<size_t>& blanks_from = window.blanks_from;
  const size_t places = kWindowBytes / table.usRecSize;
  if (!window.bytes) {
    window.bytes = std::make_unique_for_overwrite<char[]>(kWindowBytes + kPageBytes);
    window.start = nullptr;
  }
  char* const start = start_of_places(window, diRecordPos(table, first));
  if (blanks_from.size() != places) {
    blanks_from.assign(places, TrimmedRecords::kNoBlanksKnown);
  } else if (start != window.start) {
    std::fill(blanks_from.begin() + std::min(refilled, places), blanks_from.end(), TrimmedRecords::kNoBlanksKnown);
  }
  window.start = start;
  window.first = first;
  window.count = 0;
}

// Into the place of record `n`, which is blank from where its blanks are known to begin, as `record` is: only what lies
// before either is copied or blanked.
void put_in_place(DbfIdxState& table, uint32_t n, const char* record, size_t record_blanks_from) {
  const size_t size = table.usRecSize;
  size_t& place_blanks_from = table.window.blanks_from[n - table.window.first];
  const size_t copied = std::min(record_blanks_from, size);
  char* place = window_slot(table, n);
  if (copied > 0) std::memcpy(place, record, copied);
  if (const size_t stale_end = std::min(place_blanks_from, size); stale_end > copied) {
    std::memset(place + copied, ' ', stale_end - copied);
  }
  place_blanks_from = copied;
}

// Of the record buffer it is known where its blanks begin, which spares copying and trimming the padding of a wide
// record.
size_t known_blanks_from(const DbfIdxState& table, const char* record) {
  return record == table.pucRec.data() ? table.rec_blanks_from : TrimmedRecords::kNoBlanksKnown;
}

// Every record that is written or gathered comes by here.
void keep_copies(DbfIdxState& table, uint32_t n, const char* record) {
  RecordWindow& window = table.window;
  const size_t blanks_from = known_blanks_from(table, record);
  if (window.holds(n)) put_in_place(table, n, record, blanks_from);
  if (window.enabled) window.trimmed.written(n, {record, table.usRecSize}, blanks_from);
}

// `keep_copies` of a record appended while writes are gathered, in the window alone: the command that gathers them
// fills the record next, and that change keeps its trimmed copy. Until then a read finds the record in the window,
// which holds it. A copy of the same number from before is still replaced.
void keep_appended(DbfIdxState& table, uint32_t n, const char* record) {
  if (table.window.trimmed.holds(n)) return keep_copies(table, n, record);
  put_in_place(table, n, record, known_blanks_from(table, record));
}

// `keep_copies` of the record buffer, where it differs from what the table holds of record `n` in its first byte
// alone: a trimmed copy that has more than that byte takes the byte in place.
void keep_marked_copies(DbfIdxState& table, uint32_t n) {
  RecordWindow& window = table.window;
  if (!window.enabled || !window.trimmed.marks_in_place(n)) return keep_copies(table, n, table.pucRec.data());
  if (window.holds(n)) put_in_place(table, n, table.pucRec.data(), table.rec_blanks_from);
  window.trimmed.marked(n, table.pucRec[0]);
}

// Takes off what a failed append left behind the last record, and with it the room set aside there.
void cut_after(DbfIdxState& table, uint32_t last) {
  (void)table.dbf.truncate(diRecordPos(table, last + 1));
  table.window.reserved_through = std::min(table.window.reserved_through, last);
}

bool reads_ahead(const RecordWindow& window) { return window.enabled || window.steady; }

// Reads ahead of `n`, or behind it, when the last read was of its neighbour. Scattered reads leave the window alone.
// The window never reaches above 2 GB, where consecutive records need not be neighbours.
bool fill_window(DbfIdxState& table, uint32_t n, uint32_t previous) {
  RecordWindow& window = table.window;
  const bool forward = n == previous + 1;
  if (!forward && n + 1 != previous) {
    window.read_ahead = 0;
    return false;
  }
  if (!flush_gathered(table) || !reads_ahead(window)) return false;
  const uint32_t last = std::min(table.lastrec, diMaxRecCount(table));
  if (n > last) return false;

  window.read_ahead = std::clamp(window.read_ahead * kReadAheadGrowth, kFirstReadAhead, kWindowBytes);
  const auto wanted = static_cast<uint32_t>(std::max<size_t>(window.read_ahead / table.usRecSize, 1));
  const uint32_t count = std::min(wanted, forward ? last - n + 1 : n);
  restart_window(table, forward ? n : n - count + 1, count);
  std::fill_n(window.blanks_from.begin(), count, TrimmedRecords::kNoBlanksKnown);
  const size_t got =
      table.dbf.read(diRecordPos(table, window.first), window.start, size_t{count} * table.usRecSize).count;
  window.count = static_cast<uint32_t>(got / table.usRecSize);
  return window.holds(n);
}

// Whether the writes of record `n` may wait in the window at all. With an index open, keys would get ahead of records
// that may yet fail to be written.
bool may_gather(const DbfIdxState& table, uint32_t n) {
  return table.window.enabled && table.papIdx.empty() && n <= diMaxRecCount(table);
}

// A record past the count that the header last recorded is lost to a kill whether it is in the file or not.
bool lies_past_count(const DbfIdxState& table, uint32_t n) { return n > table.pucHdr.record_count(); }

// Such a record gathers without a command that asks, where the disk has room set aside for it: it reaches the file
// when the window is full or something needs it there, and a full disk cannot take it back from a program that was
// told it was appended. A record that the header counts is written as it is left, unless a command gathers.
bool gathers(const DbfIdxState& table, uint32_t n) {
  const RecordWindow& window = table.window;
  const bool held_back = window.gatherers > 0 || (n <= window.reserved_through && lies_past_count(table, n));
  return held_back && may_gather(table, n);
}

// Where the first region of the file places record `n`, which lies in it.
int64_t place_in_file(const DbfIdxState& table, uint32_t n) {
  return table.usHdrLen + int64_t{n - 1} * table.usRecSize;
}

// Sets room aside for a window of appends from record `n` on, when `n` is the first that the room set aside so far
// lacks. Where the disk has none, or the file system cannot set it aside, the records go to the file one by one.
void make_room(DbfIdxState& table, uint32_t n) {
  RecordWindow& window = table.window;
  if (window.gatherers > 0 || n <= window.reserved_through || !lies_past_count(table, n) || !may_gather(table, n)) {
    return;
  }
  const auto places = static_cast<uint32_t>(kWindowBytes / table.usRecSize);
  const uint32_t last = std::min(n - 1 + places, diMaxRecCount(table));
  const int64_t from = place_in_file(table, n);
  if (table.dbf.handle().reserve(from, place_in_file(table, last + 1) - from)) window.reserved_through = last;
}

// Before the first change of record `n`, which the file has. A record that is not dirty is in the file as the trimmed
// copies have it, or as its place in the window does, where the window `held` it before the change came.
void keep_file_image(DbfIdxState& table, uint32_t n, bool held) {
  RecordWindow& window = table.window;
  FileImages& images = window.under_dirty;
  const bool changed_before = n >= window.dirty_first && n < window.dirty_end;
  if (changed_before || !images.complete) return;
  if (n != window.dirty_first + images.count()) {
    images.complete = false;
  } else if (window.trimmed.holds(n)) {
    images.add(window.trimmed.kept(n));
  } else if (held) {
    images.add({window_slot(table, n), table.usRecSize});
  } else {
    images.complete = false;
  }
}

// `keep_marked_copies` of a record that the buffer does not hold: its place in the window takes its trimmed copy with
// the new mark, which `marks_in_place` lets the copy take in place.
void keep_kept_mark(DbfIdxState& table, uint32_t n, char mark) {
  RecordWindow& window = table.window;
  if (window.holds(n)) {
    const std::string_view kept = window.trimmed.kept(n);
    put_in_place(table, n, kept.data(), kept.size());
    *window_slot(table, n) = mark;
  }
  window.trimmed.marked(n, mark);
}

// How many records from `first` on join the window one after the other: none unless it holds `first` or takes it next,
// and then those up to where it is full.
uint32_t joining_from(const DbfIdxState& table, uint32_t first) {
  const RecordWindow& window = table.window;
  if (!joins_window(table, first)) return 0;
  const uint32_t places = std::max<uint32_t>(kWindowBytes / table.usRecSize, window.count);
  return places - (first - window.first);
}

// `keep_file_image` of records `first` up to `end`, as the gathering of each in turn keeps them: a record below the
// dirty range comes before it, those that the range then covers were changed before, and each after it follows the
// one before. The range is left beginning at `first` or below. Every record has its trimmed copy.
void keep_file_images(DbfIdxState& table, uint32_t first, uint32_t end) {
  RecordWindow& window = table.window;
  end = std::min(end, window.count_in_file + 1);
  if (first >= end) return;
  if (first < window.dirty_first) {
    keep_file_image(table, first, window.holds(first));
    window.dirty_first = first;
  }
  const uint32_t from = std::max(first, window.dirty_end);
  if (from >= end) return;
  keep_file_image(table, from, window.holds(from));
  // Each of the rest follows the one before, and has its trimmed copy.
  if (window.under_dirty.complete) window.under_dirty.add_kept(window.trimmed, from + 1, end);
}

// Before the first gathered change: the range of changed records begins at `first`, with nothing under it yet.
void start_dirty_range(DbfIdxState& table, uint32_t first) {
  RecordWindow& window = table.window;
  if (window.is_dirty()) return;
  window.dirty_first = window.dirty_end = first;
  window.count_in_file = table.lastrec;
  window.under_dirty.restart();
}

// The range of changed records takes in records `first` up to `end` too.
void widen_dirty_range(RecordWindow& window, uint32_t first, uint32_t end) {
  window.dirty_first = std::min(window.dirty_first, first);
  window.dirty_end = std::max(window.dirty_end, end);
}

// `keep(table, n)` brings the window's place of record `n` and its trimmed copy up to date.
template <class Keep>
bool gather(DbfIdxState& table, uint32_t n, Keep keep) {
  RecordWindow& window = table.window;
  const bool held = window.holds(n);
  if (!held) {
    if (!joins_window(table, n)) {
      if (!flush_gathered(table)) return false;
      restart_window(table, n);
    }
    ++window.count;
  }
  start_dirty_range(table, n);
  // An appended record has nothing under it.
  if (n <= window.count_in_file) keep_file_image(table, n, held);
  keep(table, n);
  widen_dirty_range(window, n, n + 1);
  return true;
}

// What the file holds where gathered changes of its records are to go, so that a write that fails half way can be
// undone. The appended records have nothing under them. Unless the images of the others were kept, they are read
// before the write, into a buffer that is not blanked first.
class BytesUnderChanges {
 public:
  BytesUnderChanges(const DbfIdxState& table, int64_t position) : table_(table) {
    const RecordWindow& window = table.window;
    const uint32_t end = std::min(window.dirty_end, window.count_in_file + 1);
    const uint32_t records = end > window.dirty_first ? end - window.dirty_first : 0;
    if (records == 0) return;
    kept_ = window.under_dirty.complete && window.under_dirty.count() == records;
    if (kept_) return;
    const size_t wanted = size_t{records} * table.usRecSize;
    read_ = std::make_unique_for_overwrite<char[]>(wanted);
    size_ = table.dbf.read(position, read_.get(), wanted).count;
  }

  // The first `size` of them, or as many as there are.
  std::string first(size_t size) const {
    if (kept_) return table_.window.under_dirty.padded(table_.usRecSize, size);
    return read_ ? std::string(read_.get(), std::min(size, size_)) : std::string();
  }

 private:
  const DbfIdxState& table_;
  bool kept_ = false;
  std::unique_ptr<char[]> read_;  // when the images were not kept
  size_t size_ = 0;
};

// Makes the table what the file holds after the gathered records failed to get there.
void discard_gathered(DbfIdxState& table) {
  RecordWindow& window = table.window;
  ++window.failed_flushes;
  window.forget();
  if (table.lastrec > window.count_in_file) {
    table.lastrec = window.count_in_file;
    cut_after(table, table.lastrec);
  }
  if (table.ulBufRec > table.lastrec) table.ucRecStat.changed = false;
  forget_record(table);
  if (table.recno > table.lastrec && !table.ucRecStat.changed) diGoPhantom(table);
}

// The record is the last, and an append that wants the record after it is under way. The program's own code in an
// error block, which may write the last record and close the table before the append goes on, writes as usual.
bool takes_blank_along(const DbfIdxState& table, uint32_t n) {
  const RecordWindow::BlankAhead& ahead = table.window.ahead;
  return ahead.record == n + 1 && n == table.lastrec && ahead.nesting == error_nesting();
}

// The last record, and the blank one that follows, in one write. When not all of the record got out, what did is
// put back, as `overwrite` does, and nothing of the blank is in the file; how much of the blank got out is the
// append's to find.
bool write_with_blank(DbfIdxState& table, int64_t position, const char* record, std::string_view before,
                      const char* caller) {
  RecordWindow::BlankAhead& ahead = table.window.ahead;
  const size_t size = table.usRecSize;
  // The blank stays from one append to the next; the append checks it against its own.
  if (ahead.bytes.size() != 2 * size) {
    ahead.bytes.resize(2 * size);
    blank_record_into(table, ahead.bytes.data() + size);
  }
  std::memcpy(ahead.bytes.data(), record, size);
  const platform::Transfer put = table.dbf.try_write(position, ahead.bytes);
  if (put.count < size) {
    table.dbf.undo_write(position, size, before, put, caller);
    return false;
  }
  ahead.taken = true;
  ahead.out = put.count - size;
  ahead.error = put.error;
  return true;
}

// How the write of the record before went for this one, when it took this very record along.
std::optional<platform::Transfer> blank_taken_along(DbfIdxState& table, uint32_t n, const char* record) {
  RecordWindow::BlankAhead& ahead = table.window.ahead;
  const size_t size = table.usRecSize;
  if (ahead.record != n || !ahead.taken || std::memcmp(ahead.bytes.data() + size, record, size) != 0) {
    return std::nullopt;
  }
  ahead.record = 0;
  return platform::Transfer{ahead.out, ahead.error};
}

// `gather` of the whole of `record`.
bool gather_record(DbfIdxState& table, uint32_t n, const char* record) {
  return gather(table, n, [record](DbfIdxState& t, uint32_t m) { keep_copies(t, m, record); });
}

bool write_new_record(DbfIdxState& table, const char* record, const char* caller) {
  const uint32_t n = table.lastrec + 1;
  make_room(table, n);
  if (gathers(table, n)) return gather(table, n, [record](DbfIdxState& t, uint32_t m) { keep_appended(t, m, record); });
  if (!flush_gathered(table)) return false;
  const int64_t position = diSeekRecord(table, n);
  if (position == 0) {
    vgs_rte(Err::file_read, "Large file access");
    return false;
  }
  const std::optional<platform::Transfer> along = blank_taken_along(table, n, record);
  const platform::Transfer put = along ? *along : table.dbf.try_write(position, {record, table.usRecSize});
  if (put.moved(table.usRecSize)) {
    keep_copies(table, n, record);
    return true;
  }
  cut_after(table, table.lastrec);
  table.dbf.report_write(position, table.usRecSize, put.error, caller);
  return false;
}

// Tells the other processes of record LASTREC + 1, or takes that record back.
bool publish_new_record(DbfIdxState& table) {
  const std::string before(table.pucHdr.prefix());
  table.pucHdr.stamp(table.lastrec + 1);
  const platform::Transfer put = table.dbf.try_write(0, table.pucHdr.prefix());
  if (put.moved(kPrefixSize)) return true;
  table.pucHdr.set_prefix(before);
  // While the file's count may include the record, the record has to stay.
  if (put.count == 0 || table.dbf.try_write(0, before).moved(kPrefixSize)) cut_after(table, table.lastrec);
  table.dbf.report_write(0, kPrefixSize, put.error, "flush_dbfhdr()");
  return false;
}

// From the window or the file, past the trimmed copies. `blanks_from` is where the blanks that end the buffer begin, as
// far as is known, before and after.
bool read_past_copies(DbfIdxState& table, uint32_t n, char* record, size_t& blanks_from, const char* caller) {
  RecordWindow& window = table.window;
  const uint32_t previous = std::exchange(window.last_read, n);
  // Filling the window may blank the record buffer after a failure, so the hint is forgotten only after it.
  if (window.holds(n) || (reads_ahead(window) && fill_window(table, n, previous))) {
    blanks_from = TrimmedRecords::kNoBlanksKnown;
    std::memcpy(record, window_slot(table, n), table.usRecSize);
    return true;
  }
  const int64_t position = diSeekRecord(table, n);
  blanks_from = TrimmedRecords::kNoBlanksKnown;
  return position != 0 && table.dbf.read_all(position, record, table.usRecSize, caller, DataFile::Reading::scattered);
}

}  // namespace

bool recall_records(const DbfIdxState& table, uint32_t first, std::span<size_t> blanks_from, char* records) {
  const TrimmedRecords& trimmed = table.window.trimmed;
  if (!trimmed.holds(first + blanks_from.size() - 1)) return false;
  for (uint32_t i = 0; i < blanks_from.size(); ++i) {
    char* const place = records + size_t{i} * table.usRecSize;
    if (trimmed.begins_with(first + i, kDeletedMark)) {
      *place = kDeletedMark;
      blanks_from[i] = std::max<size_t>(blanks_from[i], 1);
    } else {
      blanks_from[i] = trimmed.restore(first + i, {place, table.usRecSize}, blanks_from[i]);
    }
  }
  return true;
}

bool read_record(DbfIdxState& table, uint32_t n, char* record, const char* caller) {
  size_t nothing_known = TrimmedRecords::kNoBlanksKnown;
  return restore_trimmed(table, n, record, nothing_known) || read_past_copies(table, n, record, nothing_known, caller);
}

bool read_buffered_record(DbfIdxState& table, uint32_t n, const char* caller) {
  return read_past_copies(table, n, table.pucRec.data(), table.rec_blanks_from, caller);
}

bool gathers_write(const DbfIdxState& table, uint32_t n) { return table.stat.exclusive && gathers(table, n); }

bool joins_window(const DbfIdxState& table, uint32_t n) {
  const RecordWindow& window = table.window;
  const bool extends = window.is_next(n) && (window.count + size_t{1}) * table.usRecSize <= kWindowBytes;
  return extends || window.holds(n);
}

bool gather_write(DbfIdxState& table, uint32_t n) {
  table.ucRecStat.written = true;
  return gather_record(table, n, table.pucRec.data());
}

bool gather_mark_write(DbfIdxState& table, uint32_t n) {
  table.ucRecStat.written = true;
  return gather(table, n, keep_marked_copies);
}

bool marks_kept_record(const DbfIdxState& table, uint32_t n) {
  return table.window.enabled && table.window.trimmed.marks_in_place(n) && gathers_write(table, n);
}

bool gather_kept_mark(DbfIdxState& table, uint32_t n, char mark) {
  table.ucRecStat.written = true;
  return gather(table, n, [mark](DbfIdxState& t, uint32_t m) { keep_kept_mark(t, m, mark); });
}

uint32_t gather_kept_marks(DbfIdxState& table, uint32_t first, uint32_t most, char mark) {
  RecordWindow& window = table.window;
  const uint32_t room = first <= diMaxRecCount(table) ? diMaxRecCount(table) - first + 1 : 0;
  const uint32_t wanted = std::min({most, room, joining_from(table, first)});
  uint32_t count = 0;
  while (count < wanted && window.trimmed.marks_in_place(first + count)) ++count;
  if (count == 0) return 0;

  table.ucRecStat.written = true;
  const uint32_t end = first + count;
  start_dirty_range(table, first);
  keep_file_images(table, first, end);
  window.count = std::max(window.count, end - window.first);
  for (uint32_t n = first; n < end; ++n) keep_kept_mark(table, n, mark);
  widen_dirty_range(window, first, end);
  return count;
}

bool write_record(DbfIdxState& table, uint32_t n, const char* record, std::string_view before, const char* caller) {
  table.ucRecStat.written = true;
  if (gathers(table, n)) return gather_record(table, n, record);
  if (!flush_gathered(table)) return false;
  const int64_t position = diSeekRecord(table, n);
  if (position == 0) return false;
  // After a failure only the file knows what the record is.
  bool written = false;
  const ScopeExit update_copies([&] { written ? keep_copies(table, n, record) : table.window.forget(); });
  written = takes_blank_along(table, n) ? write_with_blank(table, position, record, before, caller)
                                        : table.dbf.overwrite(position, {record, table.usRecSize}, before, caller);
  return written;
}

namespace {

// Counts record LASTREC + 1, which the file or the window has, and the other processes know of.
bool count_new_record(DbfIdxState& table) {
  ++table.lastrec;
  table.ucRecStat.written = true;
  table.ucRecStat.header_due |= table.stat.exclusive;
  count_write(table);
  return true;
}

}  // namespace

bool append_record(DbfIdxState& table, const char* record, const char* caller) {
  if (!write_new_record(table, record, caller)) return false;
  if (!table.stat.exclusive && !publish_new_record(table)) return false;
  return count_new_record(table);
}

bool holds_gathered_append(const DbfIdxState& table, uint32_t n) {
  const RecordWindow& window = table.window;
  return n > window.count_in_file && n >= window.dirty_first && n < window.dirty_end && window.holds(n);
}

// The window holds the record, and counts it among the appends it gathered: `gather` comes to keeping its copies.
void store_appended_change(DbfIdxState& table) {
  const uint32_t n = table.ulBufRec;
  table.ucRecStat.changed = false;
  table.ucRecStat.written = true;
  keep_copies(table, n, table.pucRec.data());
  table.recno = n;
  count_write(table);
}

// The record joins the window, or starts it again with nothing to write first, and gathers: the room that `make_room`
// sets aside is there already, and `write_new_record` comes to `gather`.
bool append_gathered(DbfIdxState& table, const char* record, const char*) {
  gather(table, table.lastrec + 1, [record](DbfIdxState& t, uint32_t m) { keep_appended(t, m, record); });
  return count_new_record(table);
}

// The record is the next of the window, which has room for it and gathers appends already: `gather` comes to adding
// it to the window and to the gathered records.
bool append_in_window(DbfIdxState& table, const char* record, const char*) {
  RecordWindow& window = table.window;
  const uint32_t n = table.lastrec + 1;
  ++window.count;
  keep_appended(table, n, record);
  window.dirty_end = n + 1;
  return count_new_record(table);
}

uint32_t appends_without_writing(const DbfIdxState& table) {
  const RecordWindow& window = table.window;
  const uint32_t n = table.lastrec + 1;
  if (window.ahead.record != 0 || window.ahead.taken || !gathers(table, n)) return 0;
  const auto places = static_cast<uint32_t>(kWindowBytes / table.usRecSize);
  const bool extends = window.is_next(n);
  // A change still to be stored makes the window dirty first, and a dirty window is written before it starts again.
  const bool starts_again = !extends && !window.holds(n) && !window.is_dirty() && !table.ucRecStat.changed;
  const uint32_t joining = extends ? places - std::min(places, window.count) : starts_again ? places : 0;
  // Each one also has to be gathered.
  return std::min(joining, diMaxRecCount(table) - table.lastrec);
}

bool write_gathered(DbfIdxState& table) {
  RecordWindow& window = table.window;
  const int64_t position = diRecordPos(table, window.dirty_first);
  const std::string_view bytes(window_slot(table, window.dirty_first), window_slot(table, window.dirty_end));
  const BytesUnderChanges before(table, position);
  window.dirty_first = window.dirty_end = 0;
  const platform::Transfer put = table.dbf.try_write(position, bytes);
  if (put.moved(bytes.size())) return true;
  if (const std::string torn = before.first(put.count); !torn.empty()) (void)table.dbf.try_write(position, torn);
  discard_gathered(table);
  table.dbf.report_write(position, bytes.size(), put.error, "flush_rec()");
  return false;
}

// Where the blank gathers, the window takes it along by itself; no write of the file is there to join.
BlankAhead::BlankAhead(DbfIdxState& table) : table_(table), link_(table) {
  RecordWindow& window = table.window;
  const uint32_t n = table.lastrec + 1;
  make_room(table, n);
  const bool joins = table.stat.exclusive && may_gather(table, n) && !gathers(table, n);
  window.ahead.taken = false;
  window.ahead.record = joins ? n : 0;
  if (joins) window.ahead.nesting = error_nesting();
}

BlankAhead::~BlankAhead() {
  RecordWindow::BlankAhead& ahead = table_.window.ahead;
  if (ahead.record != 0 && ahead.taken && ahead.out > 0 && table_.stat.open) cut_after(table_, table_.lastrec);
  ahead.record = 0;
  ahead.taken = false;
}

void give_back_room(DbfIdxState& table) {
  RecordWindow& window = table.window;
  if (window.reserved_through == 0) return;
  const int64_t end = place_in_file(table, window.reserved_through + 1);
  window.reserved_through = 0;
  const platform::Result<int64_t> size = table.dbf.handle().size();
  if (size && *size < end) (void)table.dbf.handle().give_back(*size, end - *size);
}

SteadyReading::SteadyReading(DbfIdxState& table, bool held)
    : table_(table), link_(table), steadied_(held && !table.stat.exclusive && !table.window.enabled) {
  if (steadied_) table.window.steady = true;
}

SteadyReading::~SteadyReading() {
  if (!steadied_) return;
  RecordWindow& window = table_.window;
  window.steady = false;
  window.forget();
  window.read_ahead = 0;
}

GatheredWrites::GatheredWrites(DbfIdxState& table)
    : table_(table), link_(table), failures_before_(table.window.failed_flushes) {
  ++table.window.gatherers;
}

GatheredWrites::~GatheredWrites() {
  without_break([this] { stop(); });
}

bool GatheredWrites::finish() {
  const bool stored = !table_.stat.exclusive || store_or_drop_change(table_);
  stop();
  return stored && table_.window.failed_flushes == failures_before_;
}

bool GatheredWrites::finish_appending() {
  const bool stored = store_or_drop_change(table_);
  const bool finished = finish();
  return (!table_.stat.open || !table_.ucRecStat.header_due || flush_dbfhdr(table_)) && stored && finished;
}

void GatheredWrites::stop() {
  if (!std::exchange(gathering_, false)) return;
  --table_.window.gatherers;
  flush_gathered(table_);
}

}  // namespace dv
