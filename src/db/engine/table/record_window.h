#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/engine/table/trimmed_records.h"

namespace dv {

// What the file holds under gathered changes, from the first changed record on, trimmed: the trimmed copies of the
// records in the order in which their first changes came. With them a write that fails half way is undone without
// reading the file before every write.
struct FileImages {
  std::string bytes;
  std::vector<size_t> ends;  // of each record in `bytes`
  bool complete = true;      // a change came out of order, or to a record without its copy: the file has to be read

  void restart() {
    bytes.clear();
    ends.clear();
    complete = true;
  }
  void add(std::string_view record) {
    bytes.append(record);
    ends.push_back(bytes.size());
  }
  // `add` of the trimmed copies of records `from` up to `to`, which `trimmed` holds, one after the other.
  void add_kept(const TrimmedRecords& trimmed, uint32_t from, uint32_t to) {
    trimmed.append_kept(from, to, bytes, ends);
  }
  uint32_t count() const { return static_cast<uint32_t>(ends.size()); }
  // The first `size` bytes of the records that it holds, blank-padded to `record_size` each.
  std::string padded(size_t record_size, size_t size) const {
    std::string records(ends.size() * record_size, ' ');
    for (size_t i = 0, begin = 0; i < ends.size(); begin = ends[i++]) {
      bytes.copy(records.data() + i * record_size, ends[i] - begin, begin);
    }
    records.resize(std::min(size, records.size()));
    return records;
  }
};

// A run of consecutive records of an exclusive table, kept in memory. Only record_store.cpp looks inside.
struct RecordWindow {
  bool enabled = false;  // nobody else can write the file
  bool steady = false;   // a shared table's, while a SteadyReading holds its internal lock: it reads ahead too
  std::unique_ptr<char[]> bytes;
  char* start = nullptr;            // in `bytes`: the place of record `first`, and of the places after it
  std::vector<size_t> blanks_from;  // of each place: where its blanks begin, as far as is known
  uint32_t first = 0, count = 0;

  // The gathered records, which the file does not have yet: `dirty_first` up to, not including, `dirty_end`.
  uint32_t dirty_first = 0, dirty_end = 0;
  uint32_t count_in_file = 0;  // while there are any: LASTREC without them
  // The last record whose bytes the disk has room set aside for, past the end of the file, so that appends can gather
  // without a command that asks.
  uint32_t reserved_through = 0;
  int gatherers = 0;
  unsigned failed_flushes = 0;

  uint32_t last_read = 0;
  size_t read_ahead = 0;  // bytes; it grows while the reads are sequential

  TrimmedRecords trimmed;  // second copies, wherever the window stands
  FileImages under_dirty;  // while there are gathered changes

  // While an append is under way: the blank record that the write of the record before it took along.
  struct BlankAhead {
    uint32_t record = 0;  // 0 when none is wanted
    int nesting = 0;      // of errors, when it was wanted: an error block that runs meanwhile writes no blank
    bool taken = false;
    size_t out = 0;     // of its bytes in the file
    int error = 0;      // what kept the rest out
    std::string bytes;  // the record before it, then the blank, as written
  } ahead;

  // After the file has changed in any other way than by a whole write of records.
  void forget() {
    count = 0;
    reserved_through = 0;
    trimmed.clear();
    under_dirty.complete = false;
  }
  bool holds(uint32_t record) const { return record - first < count; }
  // Whether `record` would come next after the records that it holds.
  bool is_next(uint32_t record) const { return count > 0 && record == first + count; }
  bool is_dirty() const { return dirty_first != dirty_end; }
};

}  // namespace dv
