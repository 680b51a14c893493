// The first records of a table, as this process wrote them, without their trailing blanks. Wide records are mostly
// padding, so a work table of several megabytes can be walked again and again without leaving the processor's cache.
// It only ever holds copies: dropping them is always safe.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

class PartFinder;

class TrimmedRecords {
 public:
  // Where a buffer may hold other bytes than blanks: everywhere, or up to where its blanks begin.
  static constexpr size_t kNoBlanksKnown = SIZE_MAX;

  bool holds(uint32_t n) const { return n - 1 < places_.size(); }
  // Of a record that it holds; good until the next write.
  std::string_view kept(uint32_t n) const {
    return std::string_view(bytes_).substr(places_[n - 1].from, places_[n - 1].size);
  }
  // Whether the copy of record `n`, which it holds, begins with `byte`.
  bool begins_with(uint32_t n, char byte) const {
    const Place& place = places_[n - 1];
    return place.size > 0 && bytes_[place.from] == byte;
  }
  // Of a record that it holds, into a buffer that is blank from `blanks_from` on: only what lies before that needs
  // blanking, which spares a scan of wide records much of their padding. Answers where the record's blanks begin.
  size_t restore(uint32_t n, std::span<char> record, size_t blanks_from = kNoBlanksKnown) const {
    const Place& place = places_[n - 1];
    std::memcpy(record.data(), bytes_.data() + place.from, place.size);
    const size_t stale_end = std::min(blanks_from, record.size());
    if (stale_end > place.size) std::memset(record.data() + place.size, ' ', stale_end - place.size);
    return place.size;
  }

  // Whether the copy of record `n`, which it holds, has `part` within the `width` bytes from `offset` on: where a
  // part that ends in no blank may stand in the record.
  bool has_part(uint32_t n, const PartFinder& part, size_t offset, size_t width) const;
  // The first of the records from `from` up to `to` (not included) that it does not show to lack such a part there:
  // one that it does not hold, one whose copy has the part, or else `to`. The copies of records that lie end to end
  // are searched at once, a part across the border of two of them counting for neither.
  uint32_t first_with_part(const PartFinder& part, size_t offset, size_t width, uint32_t from, uint32_t to) const;

  // Whether setting the first byte of record `n`'s copy keeps the rest of it as it is: the copy is held, and has more
  // than that byte, so that its trimmed end stays where it is whatever the byte becomes.
  bool marks_in_place(uint32_t n) const { return holds(n) && places_[n - 1].size > 1; }
  // Takes note of a write of record `n` that differs from its copy in the first byte alone, for which
  // `marks_in_place` holds.
  void marked(uint32_t n, char mark) { bytes_[places_[n - 1].from] = mark; }

  // Appends the copies of records `from` up to `to`, which it holds, to `bytes`, and where each of them ends there to
  // `ends`. Copies that lie end to end go in one piece.
  void append_kept(uint32_t from, uint32_t to, std::string& bytes, std::vector<size_t>& ends) const;

  // Takes note of a write of a record that is blank from `blanks_from` on, as far as is known. Narrow records are not
  // kept, nor one behind a gap; when it is full, all are dropped. `record` is never one of its own copies.
  void written(uint32_t n, std::string_view record, size_t blanks_from = kNoBlanksKnown);
  void clear();

 private:
  // A record's copy in `bytes_`, in room that a longer copy of it leaves for another at the end.
  struct Place {
    size_t from = 0;
    size_t size = 0;
    size_t room = 0;
  };

  // Every copy end to end in one buffer, which keeps its capacity when they are dropped: a work table that is filled
  // and emptied page after page costs no allocation for each of its records.
  std::string bytes_;
  std::vector<Place> places_;

  size_t end_of(uint32_t n) const { return places_[n - 1].from + places_[n - 1].size; }
  // The record after those from `from` on, before `most`, whose copies lie end to end.
  uint32_t end_to_end(uint32_t from, uint32_t most) const;
  // Of records `from` up to `to`, whose copies lie end to end, the one whose copy holds the byte at `position`.
  uint32_t record_at(uint32_t from, uint32_t to, size_t position) const;
};

}  // namespace dv
