#include "db/engine/table/trimmed_records.h"

#include <algorithm>

#include "core/text/text.h"

namespace dv {
namespace {

constexpr size_t kWideRecord = 1024;
constexpr size_t kMostBytes = size_t{512} * 1024;

}  // namespace

size_t TrimmedRecords::restore(uint32_t n, std::span<char> record, size_t blanks_from) const {
  const std::string& kept = records_[n - 1];
  char* const end = std::copy(kept.begin(), kept.end(), record.data());
  std::fill(end, record.data() + std::max(kept.size(), std::min(blanks_from, record.size())), ' ');
  return kept.size();
}

void TrimmedRecords::written(uint32_t n, std::string_view record, size_t blanks_from) {
  if (record.size() < kWideRecord || n > records_.size() + 1) return;
  if (holds(n)) {
    bytes_ -= sizeof(std::string) + records_[n - 1].capacity();
  } else {
    records_.emplace_back();
  }
  bytes_ += sizeof(std::string) + records_[n - 1].assign(right_trimmed(record.substr(0, blanks_from))).capacity();
  if (bytes_ > kMostBytes) clear();
}

void TrimmedRecords::clear() {
  records_.clear();
  bytes_ = 0;
}

}  // namespace dv
