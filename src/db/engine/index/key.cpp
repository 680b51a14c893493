#include "db/engine/index/key.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/bytes.h"
#include "core/language/language.h"
#include "core/util/format.h"

namespace dv {
namespace {

template <class T>
int three_way(T a, T b) {
  return (a > b) - (a < b);
}

size_t stored_length(KeyType type, size_t text_length) {
  switch (type) {
    case KeyType::text: return text_length;
    case KeyType::number: return sizeof(double);
    case KeyType::logical: return 1;
    default: return sizeof(int32_t);
  }
}

int32_t integer_in(std::string_view key) { return load_le<int32_t>(key.data()); }
double number_in(std::string_view key) { return vgs_ieee2double(key.data()); }

uint64_t leading_weights(std::string_view text) {
  const ByteTable& weights = vgsCurrentSortTable();
  uint64_t leading = 0;
  for (const unsigned char code : text.substr(0, sizeof leading)) leading = leading << 8 | weights[code];
  return leading;
}

}  // namespace

std::optional<KeyType> key_type_of(Value value) {
  if (value.is_text()) return KeyType::text;
  if (value.is_date()) return KeyType::date;
  if (value.is_logical()) return KeyType::logical;
  if (value.is_numeric()) return is_integer(value.type()) ? KeyType::integer : KeyType::number;
  return std::nullopt;
}

KeyFormat::KeyFormat(KeyType type, size_t text_length, int decimals, bool descending)
    : type_(type), length_(stored_length(type, text_length)), decimals_(decimals), descending_(descending) {
  if (type == KeyType::number) dKeyRound = 0.5 / std::pow(10.0, decimals);
}

bool KeyFormat::accepts(Value value) const {
  if (type_ == KeyType::text) return value.is_text();
  return type_ == KeyType::date ? value.is_date() : value.is_numeric_or_logical();
}

void KeyFormat::store(Value value, char* key) const {
  switch (type_) {
    case KeyType::text: return std::fill(key + value.text().copy(key, length_), key + length_, ' ');
    case KeyType::date: return store_le(key, value.day());
    case KeyType::integer: return store_le<int32_t>(key, value.integer_or(value.is_true()));
    case KeyType::number: return store_ieee(key, value.number_or(value.is_true()));
    case KeyType::logical: return store_le<uint8_t>(key, value.is_true());
  }
}

std::string KeyFormat::sought(Value value) const {
  if (type_ == KeyType::text) return std::string(value.text().substr(0, length_));
  std::string key = blank();
  store(value, key.data());
  // A number other than 0 and 1 is before or behind all logicals.
  if (type_ == KeyType::logical && value.is_numeric()) key[0] = static_cast<char>(std::clamp(value.integer(), -1, 2));
  return key;
}

Value KeyFormat::value_of(std::string_view key) const {
  switch (type_) {
    case KeyType::date: return make_date(integer_in(key));
    case KeyType::integer: return integer_in(key);
    case KeyType::number: return make_number(number_in(key), decimals_);
    case KeyType::logical: return key[0] != 0;
    default: return key;
  }
}

std::string KeyFormat::blank() const { return std::string(length_, type_ == KeyType::text ? ' ' : '\0'); }

int KeyFormat::compare_ascending(std::string_view a, std::string_view b) const {
  switch (type_) {
    case KeyType::text:
      return current_language() ? vgsNatMemcmp(a.data(), b.data(), a.size())
                                : std::memcmp(a.data(), b.data(), a.size());
    case KeyType::number: {
      const double x = number_in(a), y = number_in(b);
      const double difference = x - y;
      if (difference > dKeyRound) return 1;
      if (difference < -dKeyRound) return -1;
      // NaN stands behind every number, and equals only NaN. Two infinities of one sign also leave no difference.
      return std::isnan(difference) ? three_way(std::isnan(x), std::isnan(y)) : 0;
    }
    case KeyType::logical: return three_way(load_le<int8_t>(a.data()), load_le<int8_t>(b.data()));
    default: return three_way(integer_in(a), integer_in(b));
  }
}

int KeyFormat::compare(IndexEntry a, IndexEntry b) const {
  if (const int order = compare(a.key, b.key)) return order;
  return descending_ ? three_way(b.record, a.record) : three_way(a.record, b.record);
}

bool KeyFormat::are_close(std::string_view a, std::string_view b) const {
  constexpr int kReach = 16;  // in tolerances: each of a chain of equal neighbours can carry an entry one further
  if (type_ != KeyType::number) return false;
  const double x = number_in(a), y = number_in(b);
  return std::isnan(x) || std::isnan(y) ? std::isnan(x) && std::isnan(y) : !(std::abs(x - y) > kReach * dKeyRound);
}

uint64_t KeyFormat::rank(std::string_view key) const {
  uint64_t ascending = 0;
  if (type_ == KeyType::text) ascending = leading_weights(key);
  if (type_ == KeyType::date || type_ == KeyType::integer) ascending = int64_t{integer_in(key)} - INT32_MIN;
  return descending_ ? ~ascending : ascending;
}

std::string key_length_mismatch_text(size_t length, const KeyFormat& keys, const std::string& path,
                                     std::string_view key_text) {
  return format("current key length (%zu) doesn't match;index '%s';index key = '%s' length = %zu", length, path.c_str(),
                std::string(key_text).c_str(), keys.length());
}

}  // namespace dv
