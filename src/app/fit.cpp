#include "app/fit.h"

namespace dv::app {
namespace {

constexpr size_t kLongestSequence = 4;

bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The length of the sequence that a byte begins; 0 for a byte that begins none.
size_t sequence_length(char byte) {
  const auto lead = static_cast<unsigned char>(byte);
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool is_whole_sequence(std::string_view text, size_t start) {
  const size_t length = sequence_length(text[start]);
  if (length == 0 || start + length > text.size()) return false;
  for (size_t i = start + 1; i < start + length; ++i) {
    if (!is_continuation(text[i])) return false;
  }
  return true;
}

}  // namespace

std::string_view cut_to(std::string_view text, size_t width) {
  if (text.size() <= width) return text;
  size_t start = width;
  while (start > 0 && width - start < kLongestSequence - 1 && is_continuation(text[start])) --start;
  const bool splits = start < width && is_whole_sequence(text, start) && start + sequence_length(text[start]) > width;
  return text.substr(0, splits ? start : width);
}

}  // namespace dv::app
