// Keys as an index holds them, with their numbers in little-endian order, and the order in which they stand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/author/value.h"

namespace dv {

constexpr size_t kMaxKeyLength = 330;

enum class KeyType : char { text = 'C', date = 'D', number = 'N', integer = 'I', logical = 'L' };

constexpr char letter(KeyType type) { return static_cast<char>(type); }

// Nothing for a value that cannot be a key.
std::optional<KeyType> key_type_of(Value value);

// A record's place in an order. It owns nothing.
struct IndexEntry {
  std::string_view key;
  uint32_t record = 0;
};

class KeyFormat {
 public:
  KeyFormat() = default;
  // Only texts have a length of their own, and only numbers have decimals.
  KeyFormat(KeyType type, size_t text_length, int decimals, bool descending);

  KeyType type() const { return type_; }
  size_t length() const { return length_; }
  bool is_descending() const { return descending_; }
  int decimals() const { return decimals_; }

  // Numbers and logicals stand in for each other. The routines below take only values that are accepted.
  bool accepts(Value value) const;

  // Fills `length()` bytes. A text is cut, or padded with blanks.
  void store(Value value, char* key) const;
  // What a seek compares with: a short text stays short, and so equals every key that begins with it.
  std::string sought(Value value) const;

  Value value_of(std::string_view key) const;
  std::string blank() const;

  // Negative when `a` stands before `b`. Only `a` may be short. Texts go by the current language. Numbers that agree
  // to the order's decimals are equal, which is not transitive; NaN stands behind them all and equals only NaN.
  int compare(std::string_view a, std::string_view b) const {
    const int ascending = compare_ascending(a, b);
    const int order = (ascending > 0) - (ascending < 0);
    return descending_ ? -order : order;
  }
  int compare(IndexEntry a, IndexEntry b) const;
  // Whether two numbers are so close that their entries may stand in either order.
  bool are_close(std::string_view a, std::string_view b) const;

  // Where the ranks of two keys differ, the lower one stands first.
  uint64_t rank(std::string_view key) const;

 private:
  int compare_ascending(std::string_view a, std::string_view b) const;

  KeyType type_ = KeyType::text;
  size_t length_ = 0;
  int decimals_ = 0;
  bool descending_ = false;
  double dKeyRound = 0;
};

// "current key length (%zu) doesn't match;...": a text key of another length than the order's.
std::string key_length_mismatch_text(size_t length, const KeyFormat& keys, const std::string& path,
                                     std::string_view key_text);

}  // namespace dv
