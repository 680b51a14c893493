#include "core/keyboard/key_buffer.h"

#include <algorithm>

#include "core/settings.h"

namespace dv {

int KeyBuffer::room() const { return std::max(0, settings.typeahead - size()); }

int32_t KeyBuffer::take() {
  const int32_t key = peek();
  if (!empty()) keys_.pop_front();
  return key;
}

bool KeyBuffer::append(int32_t key) {
  if (room() == 0) return false;
  if (key != 0) keys_.push_back(key);
  return true;
}

bool KeyBuffer::prepend(int32_t key) {
  if (room() == 0) return false;
  if (key != 0) keys_.push_front(key);
  return true;
}

void KeyHistory::push(int32_t key) {
  constexpr int kShortestHistory = 10;
  keys_.push_front(key);
  if (std::ssize(keys_) > std::max(kShortestHistory, settings.lastkey_history)) keys_.pop_back();
}

}  // namespace dv
