#include "builtins/text/lzw.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

namespace dv {
namespace {

using Code = uint16_t;

constexpr Code kFirstEntry = 256;
constexpr Code kCodeCount = 4096;
constexpr int kFirstWidth = 9;
constexpr int kByteBits = 8;
constexpr unsigned kLastSlot = 0x3FFF;
constexpr Code kEmptySlot = 0;

// The string of `prefix`, and one more byte.
struct Entry {
  Code prefix;
  uint8_t last;

  bool operator==(const Entry&) const = default;
};
using Dictionary = std::array<Entry, kCodeCount>;

// The width changes when the highest code that can come next is a power of two. That is never so for the first code
// of a fresh dictionary, which therefore keeps the width of the code before it.
int next_width(int width, Code highest) { return std::has_single_bit(highest) ? std::bit_width(highest) : width; }

class BitWriter {
 public:
  void write(Code code, int width) {
    bits_ = bits_ << width | code;
    for (count_ += width; count_ >= kByteBits;) bytes_ += static_cast<char>(bits_ >> (count_ -= kByteBits));
  }

  std::string finish() {
    if (count_ > 0) write(0, kByteBits - count_);
    return std::move(bytes_);
  }

 private:
  std::string bytes_;
  uint32_t bits_ = 0;
  int count_ = 0;
};

class BitReader {
 public:
  explicit BitReader(std::string_view bytes) : bytes_(bytes) {}

  std::optional<Code> read(int width) {
    for (; count_ < width; count_ += kByteBits) {
      if (bytes_.empty()) return std::nullopt;
      bits_ = bits_ << kByteBits | static_cast<uint8_t>(bytes_.front());
      bytes_.remove_prefix(1);
    }
    count_ -= width;
    return (bits_ >> count_) & ((1u << width) - 1);
  }

 private:
  std::string_view bytes_;
  uint32_t bits_ = 0;
  int count_ = 0;
};

class Encoder {
 public:
  std::string encode(std::string_view text) {
    Code current = static_cast<uint8_t>(text.front());
    for (uint8_t byte : text.substr(1)) current = extend({current, byte});
    write(current);
    return out_.finish();
  }

 private:
  // The code of the longer string if it is known. Else ends the string at its prefix and starts one at its last byte.
  Code extend(Entry longer) {
    Code& slot = slot_for(longer);
    if (slot != kEmptySlot && entries_[slot] == longer) return slot;
    write(longer.prefix);
    entries_[next_] = longer;
    slot = next_;
    if (++next_ == kCodeCount) {
      std::ranges::fill(slots_, kEmptySlot);
      next_ = kFirstEntry;
    }
    return longer.last;
  }

  // Two probes and no more. Which strings are forgotten that way shows in the output.
  Code& slot_for(Entry entry) {
    const unsigned first = (entry.prefix * kByteBits ^ entry.last) & kLastSlot;
    const bool taken = slots_[first] != kEmptySlot && entries_[slots_[first]] != entry;
    return slots_[taken ? (first + kLastSlot) / 2 : first];
  }

  void write(Code code) {
    width_ = next_width(width_, next_ - 1);
    out_.write(code, width_);
  }

  Dictionary entries_{};
  std::vector<Code> slots_ = std::vector<Code>(kLastSlot + 1, kEmptySlot);
  Code next_ = kFirstEntry;
  int width_ = kFirstWidth;
  BitWriter out_;
};

// Reads the codes as the unpacker assigns them: `first` is given the first code, then `take` each further one with the
// code before it and the entry that it adds. False for damaged data.
template <class First, class Take>
bool read_codes(std::string_view payload, First first, Take take) {
  BitReader in(payload);
  int width = kFirstWidth;
  std::optional<Code> previous = in.read(width);
  if (!previous || *previous >= kFirstEntry) return false;
  first(*previous);
  Code next = kFirstEntry;
  for (std::optional<Code> code; (code = in.read(width));) {
    if (*code > next || *previous >= next) return false;
    take(*previous, *code, next);
    if (++next == kCodeCount) next = kFirstEntry;
    width = next_width(width, next);
    previous = code;
  }
  return true;
}

}  // namespace

std::string lzw_encode(std::string_view text) { return text.empty() ? std::string() : Encoder().encode(text); }

std::optional<size_t> lzw_decoded_length(std::string_view payload) {
  std::array<size_t, kCodeCount> lengths;  // of each code's string: 1 for a byte, the prefix's and 1 for an entry
  lengths.fill(1);
  size_t total = 0;
  const bool sound = read_codes(
      payload, [&](Code) { total = 1; },
      [&](Code previous, Code code, Code entry) {
        lengths[entry] = lengths[previous] + 1;
        total += lengths[code];
      });
  return sound ? std::optional(total) : std::nullopt;
}

// Each string is written from its end, along its prefixes, into the place that its length gives it.
bool lzw_decode(std::string_view payload, std::span<char> text) {
  Dictionary entries{};
  std::array<size_t, kCodeCount> lengths;
  lengths.fill(1);
  size_t written = 0;
  bool fits = true;
  const auto write = [&](Code code) {  // answers the string's first byte
    fits = fits && lengths[code] <= text.size() - written;
    if (!fits) return uint8_t{0};
    written += lengths[code];
    char* at = text.data() + written;
    for (; code >= kFirstEntry; code = entries[code].prefix) *--at = static_cast<char>(entries[code].last);
    *--at = static_cast<char>(code);
    return static_cast<uint8_t>(code);
  };
  uint8_t first_byte = 0;
  const bool sound = read_codes(
      payload, [&](Code code) { first_byte = write(code); },
      [&](Code previous, Code code, Code entry) {
        entries[entry] = {previous, first_byte};  // already right when the code is this very entry
        lengths[entry] = lengths[previous] + 1;
        entries[entry].last = first_byte = write(code);
      });
  return sound && fits && written == text.size();
}

}  // namespace dv
