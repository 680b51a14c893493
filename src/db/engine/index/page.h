// One page of an index tree in memory, laid out as in a little-endian file (format.h).
#pragma once

#include "core/bytes.h"
#include "db/engine/index/format.h"

namespace dv {

struct PageLayout {
  int most_keys = 0;  // M
  int key_length = 0;

  int half() const { return most_keys / 2; }
};

// Which of an entry's two children comes or goes with it.
enum class Side { left = 0, right = 1 };

// A change that a page has refused, by the number under which it is reported.
enum class PageMisuse { none = 0, overflow = 1001, underflow = 1002 };

class IndexPage {
 public:
  // Empty.
  IndexPage() : bytes{} {}
  IndexPage(PageLayout layout, uint32_t page_number) : number(page_number), bytes{}, layout_(layout) {}
  // With bytes that mean nothing, for a read or a copy that fills them straight away.
  struct ForOverwrite {};
  explicit IndexPage(ForOverwrite) {}

  // Makes it page `page_number` of that layout, whose bytes the caller is about to read in whole.
  void prepare_for(PageLayout layout, uint32_t page_number) {
    number = page_number;
    layout_ = layout;
    misuse_ = PageMisuse::none;
  }

  int count() const { return load_le<int32_t>(bytes.data()); }
  bool is_leaf() const { return child(0) == 0; }
  uint32_t child(int i) const { return load_le<uint32_t>(&bytes[child_offset(i)]); }
  // The view is good until the page changes.
  IndexEntry entry(int i) const {
    return {{bytes.data() + key_offset(i), static_cast<size_t>(layout_.key_length)},
            load_le<uint32_t>(&bytes[record_offset(i)])};
  }

  void set_child(int i, uint32_t page) { store_le(&bytes[child_offset(i)], page); }
  void set_entry(int i, IndexEntry entry);
  // `entry` is not of this page.
  void insert(int at, IndexEntry entry, uint32_t child = 0, Side side = Side::right);
  void append(IndexEntry entry, uint32_t right_child = 0) { insert(count(), entry, right_child); }
  void erase(int at, Side side = Side::right);
  PageMisuse misuse() const { return misuse_; }

  // Whether it can be a leaf, or a branch, in a file of so many pages. Only then may its entries be used.
  bool is_sound(bool as_leaf, uint32_t pages) const;

  // Converts to or from the order of a big-endian file, and the keys too when they are numbers to be converted.
  void swap_byte_order(bool keys_too);

  uint32_t number = 0;
  PageBytes bytes;

 private:
  static constexpr size_t kWord = sizeof(uint32_t);

  size_t child_offset(int i) const { return kWord * (1 + i); }
  size_t record_offset(int i) const { return child_offset(layout_.most_keys + 1 + i); }
  size_t key_offset(int i) const { return record_offset(layout_.most_keys) + size_t(i) * layout_.key_length; }

  // Opens (+1) or closes (-1) the slot of an entry and that of a child.
  void diIdxShiftKeys(int at, Side side, int direction);

  PageLayout layout_;
  PageMisuse misuse_ = PageMisuse::none;
};

}  // namespace dv
