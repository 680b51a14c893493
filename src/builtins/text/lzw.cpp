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

// Appends the string of a code and answers its first byte. The walk ends because every prefix lies below its entry.
uint8_t append_string(std::string& text, const Dictionary& entries, Code code) {
  const size_t start = text.size();
  for (; code >= kFirstEntry; code = entries[code].prefix) text += static_cast<char>(entries[code].last);
  text += static_cast<char>(code);
  std::reverse(text.begin() + start, text.end());
  return code;
}

}  // namespace

std::string lzw_encode(std::string_view text) { return text.empty() ? std::string() : Encoder().encode(text); }

std::string lzw_decode(std::string_view payload, size_t most) {
  BitReader in(payload);
  int width = kFirstWidth;
  std::optional<Code> previous = in.read(width);
  if (!previous || *previous >= kFirstEntry) return {};

  Dictionary entries{};
  std::string text;
  uint8_t first_byte = append_string(text, entries, *previous);
  Code next = kFirstEntry;
  for (std::optional<Code> code; text.size() <= most && (code = in.read(width));) {
    if (*code > next || *previous >= next) return {};
    entries[next] = {*previous, first_byte};  // already right when the code is this very entry
    entries[next].last = first_byte = append_string(text, entries, *code);
    if (++next == kCodeCount) next = kFirstEntry;
    width = next_width(width, next);
    previous = code;
  }
  return text;
}

}  // namespace dv
