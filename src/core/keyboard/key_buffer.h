// The keys that wait to be read, and those that were read last.
#pragma once

#include <cstdint>
#include <deque>

namespace dv {

// The type-ahead buffer: at most SET TYPEAHEAD keys, none of them 0. Changing that setting must clear it.
class KeyBuffer {
 public:
  bool empty() const { return keys_.empty(); }
  int size() const { return static_cast<int>(keys_.size()); }
  int room() const;

  // The key `n` places from the oldest; 0 when there is none.
  int32_t peek(int n = 0) const { return n >= 0 && n < size() ? keys_[n] : 0; }
  int32_t take();

  // They answer false when the buffer is full. A 0 is no key and is left out.
  bool append(int32_t key);
  bool prepend(int32_t key);

  void clear() { keys_.clear(); }

 private:
  std::deque<int32_t> keys_;
};

// As many keys as Set::lastkey_history says, and at least ten.
class KeyHistory {
 public:
  void push(int32_t key);
  // 0 is the newest.
  int32_t at(int age) const { return age >= 0 && age < static_cast<int>(keys_.size()) ? keys_[age] : 0; }
  void set(int age, int32_t key) {
    if (age >= static_cast<int>(keys_.size())) keys_.resize(age + 1);
    keys_[age] = key;
  }
  void clear() { keys_.clear(); }

 private:
  std::deque<int32_t> keys_;
};

inline KeyBuffer _key_buf;
inline KeyHistory last_keys;

}  // namespace dv
