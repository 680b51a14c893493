#include "db/engine/index/written_order.h"

#include <algorithm>
#include <cstring>

namespace dv {

WrittenOrder::WrittenOrder(const KeyFormat& keys, const IndexTexts& texts)
    : keys_(keys),
      by_weights_(keys.type() == KeyType::text && std::ranges::any_of(texts.weights(), [](char c) { return c != 0; })) {
  std::ranges::copy(texts.weights().substr(0, weights_.size()), weights_.begin());
}

bool WrittenOrder::may_precede(IndexEntry a, IndexEntry b) const {
  if (keys_.type() != KeyType::text) {
    return (!exact_numbers_ && keys_.are_close(a.key, b.key)) || keys_.compare(a, b) < 0;
  }
  int order = by_weights_ ? compare_by_weights(a.key, b.key) : std::memcmp(a.key.data(), b.key.data(), a.key.size());
  if (order == 0) order = (a.record > b.record) - (a.record < b.record);
  return (keys_.is_descending() ? -order : order) < 0;
}

int WrittenOrder::compare_by_weights(std::string_view a, std::string_view b) const {
  const auto weight = [&](char code) { return weights_[static_cast<unsigned char>(code)]; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (const int difference = weight(a[i]) - weight(b[i])) return difference;
  }
  return 0;
}

}  // namespace dv
