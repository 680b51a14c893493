// The first records of a table, as this process wrote them, without their trailing blanks. Wide records are mostly
// padding, so a work table of several megabytes can be walked again and again without leaving the processor's cache.
// It only ever holds copies: dropping them is always safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

class TrimmedRecords {
 public:
  // Where a buffer may hold other bytes than blanks: everywhere, or up to where its blanks begin.
  static constexpr size_t kNoBlanksKnown = SIZE_MAX;

  bool holds(uint32_t n) const { return n - 1 < records_.size(); }
  // Of a record that it holds.
  std::string_view kept(uint32_t n) const { return records_[n - 1]; }
  // Of a record that it holds, into a buffer that is blank from `blanks_from` on: only what lies before that needs
  // blanking, which spares a scan of wide records much of their padding. Answers where the record's blanks begin.
  size_t restore(uint32_t n, std::span<char> record, size_t blanks_from = kNoBlanksKnown) const;

  // Takes note of a write of a record that is blank from `blanks_from` on, as far as is known. Narrow records are not
  // kept, nor one behind a gap; when it is full, all are dropped.
  void written(uint32_t n, std::string_view record, size_t blanks_from = kNoBlanksKnown);
  void clear();

 private:
  std::vector<std::string> records_;
  size_t bytes_ = 0;
};

}  // namespace dv
