#include "db/engine/table/trimmed_records.h"

#include <algorithm>

#include "core/text/text.h"

namespace dv {
namespace {

constexpr size_t kWideRecord = 1024;
constexpr size_t kMostBytes = size_t{512} * 1024;
// So many records are searched at once: enough to spare a search of each, few enough that a part found in the first
// of them costs little more than that record's own search.
constexpr uint32_t kRecordsAtOnce = 128;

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

bool TrimmedRecords::has_part(uint32_t n, const PartFinder& part, size_t offset, size_t width) const {
  const std::string_view record = kept(n);
  return record.size() > offset && part.occurs_in(record.substr(offset, width));
}

uint32_t TrimmedRecords::first_with_part(const PartFinder& part, size_t offset, size_t width, uint32_t from,
                                         uint32_t to) const {
  to = static_cast<uint32_t>(std::max<uint64_t>(from, std::min<uint64_t>(to, uint64_t{places_.size()} + 1)));
  for (uint32_t n = from; n < to;) {
    // Records n up to `last`, end to end from `start`.
    const size_t start = places_[n - 1].from;
    size_t end = start + places_[n - 1].size;
    uint32_t last = n + 1;
    for (; last < to && last - n < kRecordsAtOnce && places_[last - 1].from == end; ++last)
      end += places_[last - 1].size;
    const std::string_view span(bytes_.data() + start, end - start);
    // Each record before the first place where the part stands lacks it; the record where it stands has it unless
    // it stands outside the bytes given or runs into the next copy.
    for (size_t at = 0; n < last;) {
      const size_t found = part.first_in(span.substr(at));
      if (found == std::string_view::npos) {
        n = last;
        break;
      }
      while (places_[n - 1].from + places_[n - 1].size - start <= at + found) ++n;
      if (has_part(n, part, offset, width)) return n;
      at = places_[n - 1].from + places_[n - 1].size - start;
      ++n;
    }
  }
  return to;
}

void TrimmedRecords::clear() {
  bytes_.clear();
  places_.clear();
}

}  // namespace dv
