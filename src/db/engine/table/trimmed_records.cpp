#include "db/engine/table/trimmed_records.h"

#include <algorithm>

#include "core/text/text.h"

namespace dv {
namespace {

constexpr size_t kWideRecord = 1024;
constexpr size_t kMostBytes = size_t{512} * 1024;

}  // namespace

void TrimmedRecords::written(uint32_t n, std::string_view record, size_t blanks_from) {
  if (record.size() < kWideRecord || n > places_.size() + 1) return;
  if (!holds(n)) places_.emplace_back();
  const std::string_view copy = right_trimmed(record.substr(0, blanks_from));
  Place& place = places_[n - 1];
  if (copy.size() > place.room) {
    place = {bytes_.size(), copy.size(), copy.size()};
    bytes_.append(copy);
  } else {
    place.size = copy.size();
    std::copy(copy.begin(), copy.end(), bytes_.begin() + static_cast<ptrdiff_t>(place.from));
  }
  if (bytes_.size() + places_.size() * sizeof(Place) > kMostBytes) clear();
}

void TrimmedRecords::clear() {
  bytes_.clear();
  places_.clear();
}

}  // namespace dv
