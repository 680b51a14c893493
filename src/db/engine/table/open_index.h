// What a table needs of its open indexes. Keys follow the records through the driver's index messages.
#pragma once

#include <cstdint>
#include <string>

namespace dv {

struct DbfIdxState;

// Those that answer false have raised their error.
class OpenIndex {
 public:
  virtual ~OpenIndex() = default;

  virtual const std::string& path() const = 0;  // absolute

  // Stores the table's write counter, and writes the header's prefix even when the index is held exclusively.
  // `counted_writes`: the counter has just taken this process's own writes, which the index has followed.
  virtual bool stamp(uint8_t write_counter, bool counted_writes) = 0;
  virtual bool write_header() = 0;  // both header pages
  // Comes before a change of the table's records reaches its file, which may be before the keys change.
  virtual void expect_change() = 0;
  // Comes before the table's records are replaced by others, which only a rebuild brings the index in step with: marks
  // the file on the disk as asking for one.
  virtual bool expect_rebuild() = 0;
  virtual bool sync() = 0;
  // Called while the table still lists the index; the table then deletes it.
  virtual void close() = 0;
};

// The argument of the message `indexsynchronize`. Each first adds the keys that an append has held back.
enum class IndexSync {
  flush = 0,
  reread_current = 1,
  seek = 2,
  seek_eval = 3,
  capture_old_keys = 4,
  appended = 5,
  reread_all = 6,
};

// Sends that message, unless the table has no indexes.
void synchronize_indexes(DbfIdxState& table, IndexSync mode);

}  // namespace dv
