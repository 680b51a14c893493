#include "db/engine/index/page.h"

#include <algorithm>
#include <cstring>

namespace dv {

void IndexPage::set_entry(int i, IndexEntry entry) {
  store_le(&bytes[record_offset(i)], entry.record);
  entry.key.copy(&bytes[key_offset(i)], layout_.key_length);
}

void IndexPage::diIdxShiftKeys(int at, Side side, int direction) {
  const int n = count();
  const auto shift = [&](size_t slot_offset, size_t end_offset, size_t width) {
    char* const slot = bytes.data() + slot_offset;
    char* const end = bytes.data() + end_offset;
    if (direction > 0) {
      std::copy_backward(slot, end, end + width);
    } else {
      std::fill(std::copy(slot + width, end, slot), end, '\0');
    }
  };
  shift(child_offset(at + static_cast<int>(side)), child_offset(n + 1), kWord);
  shift(record_offset(at), record_offset(n), kWord);
  shift(key_offset(at), key_offset(n), layout_.key_length);
  store_le<int32_t>(bytes.data(), n + direction);
}

void IndexPage::insert(int at, IndexEntry entry, uint32_t child, Side side) {
  if (count() >= layout_.most_keys || at > count()) {
    misuse_ = PageMisuse::overflow;
    return;
  }
  diIdxShiftKeys(at, side, +1);
  set_entry(at, entry);
  set_child(at + static_cast<int>(side), child);
}

void IndexPage::erase(int at, Side side) {
  if (at < 0 || at >= count()) {
    misuse_ = PageMisuse::underflow;
    return;
  }
  diIdxShiftKeys(at, side, -1);
}

bool IndexPage::is_sound(bool as_leaf, uint32_t pages) const {
  const int n = count();
  if (n < 1 || n > layout_.most_keys) return false;
  for (int i = 0; i <= n; ++i) {
    const uint32_t below = child(i);
    if (as_leaf ? below != 0 : below == 0 || below >= pages || below == number) return false;
    if (i < n && entry(i).record == 0) return false;
  }
  return true;
}

void IndexPage::swap_byte_order(bool keys_too) {
  const auto swap_each = [&](size_t from, size_t to, size_t width) {
    for (char* at = bytes.data() + from; at < bytes.data() + to; at += width) std::reverse(at, at + width);
  };
  swap_each(0, key_offset(0), kWord);
  if (keys_too) swap_each(key_offset(0), key_offset(layout_.most_keys), layout_.key_length);
}

}  // namespace dv
