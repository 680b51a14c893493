#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "db/engine/table/trimmed_records.h"

namespace dv {

// A run of consecutive records of an exclusive table, kept in memory. Only record_store.cpp looks inside.
struct RecordWindow {
  bool enabled = false;  // nobody else can write the file
  std::unique_ptr<char[]> bytes;
  uint32_t first = 0, count = 0;

  // The gathered records, which the file does not have yet: `dirty_first` up to, not including, `dirty_end`.
  uint32_t dirty_first = 0, dirty_end = 0;
  uint32_t count_in_file = 0;  // while there are any: LASTREC without them
  int gatherers = 0;
  unsigned failed_flushes = 0;

  uint32_t last_read = 0;
  size_t read_ahead = 0;  // bytes; it grows while the reads are sequential

  TrimmedRecords trimmed;  // second copies, wherever the window stands

  // While an append is under way: the blank record that the write of the record before it took along.
  struct BlankAhead {
    uint32_t record = 0;  // 0 when none is wanted
    bool taken = false;
    size_t out = 0;     // of its bytes in the file
    int error = 0;      // what kept the rest out
    std::string bytes;  // the record before it, then the blank, as written
  } ahead;

  // After the file has changed in any other way than by a whole write of records.
  void forget() {
    count = 0;
    trimmed.clear();
  }
  bool holds(uint32_t record) const { return record - first < count; }
  bool is_dirty() const { return dirty_first != dirty_end; }
};

}  // namespace dv
