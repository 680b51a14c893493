// Sorts the entries of a new index in bounded memory. What does not fit the buffer goes to an anonymous temporary file
// in sorted runs, which are merged as they are read back. Nothing here raises an error.
#pragma once

#include <optional>
#include <vector>

#include "db/engine/index/key.h"
#include "platform/file.h"

namespace dv {

// Bytes for the entries of one run, and then for the parts of all runs that are being merged.
inline size_t index_buffer_size = size_t{4} << 20;

// One line of the profile log, while that is on.
void log_index_step(const std::string& text);

class KeySort {
 public:
  KeySort(const KeyFormat& keys, uint32_t most_entries);

  // Whether the buffer is large enough to merge that many entries.
  bool is_feasible() const { return feasible_; }
  uint32_t count() const { return count_; }
  // The system's error number after a failure, else 0.
  int error() const { return error_; }

  // Adds an entry, and answers where its key is to be stored. Null after a failure.
  char* diKeySortPush(uint32_t record);
  // Ends the adding.
  bool diKeySortPreparePop();
  // The next entry, good until the next call. Nothing behind the last, and after a failure.
  std::optional<IndexEntry> diKeySortPop();

 private:
  // An entry in memory.
  struct Item {
    uint64_t rank;
    const char* entry;
  };
  // What is left of a run: `chunk` from `head` on, and then the file from `offset` up to `end`.
  struct Run {
    int64_t offset, end;
    std::string chunk = {};
    Item head = {};
  };

  IndexEntry entry_at(const char* entry) const;
  Item item_at(const char* entry) const { return {keys_.rank(entry_at(entry).key), entry}; }
  bool precedes(const Item& a, const Item& b) const;
  bool diKeySortAndSave(bool write);
  bool save_run();
  bool read_chunk(Run& run);
  bool advance_merge();
  auto heap_order() const;

  KeyFormat keys_;
  size_t entry_size_;
  size_t capacity_;  // bytes of whole entries
  bool feasible_;
  uint32_t count_ = 0;
  int error_ = 0;

  std::vector<char> buffer_;  // no string: `sorted_` points into it, also after a move
  std::vector<Item> sorted_;
  size_t popped_ = 0;

  platform::File file_;
  std::vector<Run> runs_;
  std::vector<Run*> heap_;  // the runs that are not used up, with the next to give an entry in front
  size_t chunk_size_ = 0;
};

}  // namespace dv
