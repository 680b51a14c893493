#pragma once

#include <type_traits>

#include "core/memory/allocator.h"

namespace dv {

// A vector for the runtime's process-wide tables. It needs neither constructor nor destructor to run, so it is usable
// before main and after exit. Growth moves the entries: keep indexes, not references.
template <class Entry>
class GrowingTable {
  static_assert(std::is_trivially_copyable_v<Entry>);

 public:
  constexpr GrowingTable(int first_capacity, const char* purpose) : first_(first_capacity), purpose_(purpose) {}

  Entry& operator[](int index) { return entries_[index]; }

  bool has_room_for(int index) const { return index < capacity_; }
  void make_room_for(int index) {
    if (!has_room_for(index)) [[unlikely]]
      grow(index);
  }

 private:
  [[gnu::cold]] void grow(int index) {
    const int capacity = index < first_ ? first_ : index * 2;
    const size_t size = sizeof(Entry) * capacity;
    entries_ = static_cast<Entry*>(entries_ ? Mrealloc(entries_, size, purpose_) : Mmalloc(size, purpose_));
    capacity_ = capacity;
  }

  Entry* entries_ = nullptr;
  int capacity_ = 0;
  int first_;
  const char* purpose_;
};

}  // namespace dv
