#include <algorithm>
#include <array>
#include <cstring>

#include "core/text/text.h"

namespace dv {
namespace {

// The sets are so short that this beats the call of memchr which find_first_not_of makes for every character.
bool is_among(char c, std::string_view set) {
  for (const char member : set) {
    if (member == c) return true;
  }
  return false;
}

template <size_t kSize>
void drop_blank_blocks(std::string_view& text) {
  static constexpr auto kBlanks = [] {
    std::array<char, kSize> blanks{};
    blanks.fill(' ');
    return blanks;
  }();
  while (text.ends_with({kBlanks.data(), kSize})) text.remove_suffix(kSize);
}

}  // namespace

std::string_view left_trimmed(std::string_view text, std::string_view unwanted) {
  while (!text.empty() && is_among(text.front(), unwanted)) text.remove_prefix(1);
  return text;
}

std::string_view without_trailing(std::string_view text, std::string_view unwanted) {
  if (text.ends_with(' ') && is_among(' ', unwanted)) {  // a field may have thousands
    drop_blank_blocks<512>(text);
    drop_blank_blocks<64>(text);
    drop_blank_blocks<8>(text);
  }
  while (!text.empty() && is_among(text.back(), unwanted)) text.remove_suffix(1);
  return text;
}

std::string_view trimmed(std::string_view text, std::string_view unwanted) {
  return right_trimmed(left_trimmed(text, unwanted), unwanted);
}

bool vgs_isblank(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c == ' ' || c == '\t' || c == '\0'; });
}

size_t vgs_ltrim(std::string& text) { return text.erase(0, text.find_first_not_of(' ')).size(); }

size_t vgs_rtrim(std::string& text) { return text.erase(right_trimmed(text).size()).size(); }

size_t vgs_alltrim(std::string& text) {
  vgs_ltrim(text);
  return vgs_rtrim(text);
}

int vgs_ltrimlen(char* buffer, int length) {
  if (length <= 0 || buffer[0] != ' ') return length;
  const std::string_view rest = left_trimmed(std::string_view(buffer, length));
  std::memmove(buffer, rest.data(), rest.size());
  buffer[rest.size()] = '\0';
  return static_cast<int>(rest.size());
}

int vgs_rtrimlen(char* buffer, int length) {
  while (length > 0 && buffer[length - 1] == ' ') buffer[--length] = '\0';
  return std::max(length, 0);
}

void vgs_chopnl(std::string& text) { text.erase(right_trimmed(text, "\n").size()); }

}  // namespace dv
