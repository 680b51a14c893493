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

uint32_t TrimmedRecords::end_to_end(uint32_t from, uint32_t most) const {
  const Place* const first = &places_[from - 1];
  const Place* const stop = places_.data() + (most - 1);
  const Place* place = first;
  for (size_t end = place->from + place->size; ++place < stop && place->from == end;) end += place->size;
  return from + static_cast<uint32_t>(place - first);
}

uint32_t TrimmedRecords::record_at(uint32_t from, uint32_t to, size_t position) const {
  const auto ends_before = [position](const Place& place) { return place.from + place.size <= position; };
  const auto first = places_.begin() + (from - 1);
  return from + static_cast<uint32_t>(std::partition_point(first, places_.begin() + (to - 1), ends_before) - first);
}

bool TrimmedRecords::has_part(uint32_t n, const PartFinder& part, size_t offset, size_t width) const {
  const std::string_view record = kept(n);
  return record.size() > offset && part.occurs_in(record.substr(offset, width));
}

uint32_t TrimmedRecords::first_with_part(const PartFinder& part, size_t offset, size_t width, uint32_t from,
                                         uint32_t to) const {
  to = static_cast<uint32_t>(std::max<uint64_t>(from, std::min<uint64_t>(to, uint64_t{places_.size()} + 1)));
  for (uint32_t n = from; n < to;) {
    const uint32_t last = end_to_end(n, static_cast<uint32_t>(std::min<uint64_t>(to, uint64_t{n} + kRecordsAtOnce)));
    const size_t start = places_[n - 1].from;
    const std::string_view span(bytes_.data() + start, end_of(last - 1) - start);
    // Each record before the first place where the part stands lacks it; the record where it stands has it unless
    // it stands outside the bytes given or runs into the next copy.
    for (size_t at = 0; n < last; ++n) {
      const size_t found = part.first_in(span.substr(at));
      if (found == std::string_view::npos) break;
      n = record_at(n, last, start + at + found);
      if (has_part(n, part, offset, width)) return n;
      at = end_of(n) - start;
    }
    n = last;
  }
  return to;
}

void TrimmedRecords::append_kept(uint32_t from, uint32_t to, std::string& bytes, std::vector<size_t>& ends) const {
  for (uint32_t n = from; n < to;) {
    const uint32_t last = end_to_end(n, to);
    const size_t start = places_[n - 1].from;
    size_t end = bytes.size();
    bytes.append(bytes_, start, end_of(last - 1) - start);
    for (; n < last; ++n) ends.push_back(end += places_[n - 1].size);
  }
}

void TrimmedRecords::clear() {
  bytes_.clear();
  places_.clear();
}

}  // namespace dv
