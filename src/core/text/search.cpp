#include <algorithm>
#include <cstring>

#include "core/text/text.h"

namespace dv {
namespace {

constexpr size_t npos = std::string_view::npos;

int position_or_none(size_t position) { return position == npos ? -1 : static_cast<int>(position); }

}  // namespace

void* vgs_memmove(void* destination, const void* source, size_t n) {
  return destination && source ? std::memmove(destination, source, n) : destination;
}

const char* vgs_strstr(const char* text, const char* part) {
  return *part ? std::strstr(text, part) : text + std::strlen(text);
}

int vgs_memmem(std::string_view part, std::string_view text) {
  return part.empty() ? -1 : position_or_none(text.find(part));
}

int vgs_strrstr(std::string_view part, std::string_view text) {
  return part.empty() ? -1 : position_or_none(text.rfind(part));
}

std::vector<std::string_view> split_words(std::string_view text, std::string_view delimiters) {
  std::vector<std::string_view> words;
  while (!(text = left_trimmed(text, delimiters)).empty()) {
    words.push_back(text.substr(0, text.find_first_of(delimiters)));
    text.remove_prefix(words.back().size());
  }
  return words;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::string_view line = text.substr(0, text.find('\n'));
    lines.push_back(line.substr(0, line.find('\r')));
    text.remove_prefix(std::min(line.size() + 1, text.size()));
  }
  return lines;
}

std::vector<std::string_view> vgs_strtokq(std::string_view text, std::string_view delimiters) {
  std::vector<std::string_view> tokens;
  size_t start = 0;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      quoted = !quoted;
    } else if (!quoted && delimiters.find(text[i]) != npos) {
      tokens.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (!quoted && start < text.size()) tokens.push_back(text.substr(start));
  return tokens;
}

int vgs_keyword(std::string_view word, std::span<const Keyword> table, size_t minimum) {
  const std::string wanted = lower_case(trimmed(word));
  if (wanted.empty()) return -1;
  const auto match = std::ranges::find_if(table, [&](const Keyword& keyword) {
    return wanted.size() >= minimum ? keyword.name.starts_with(wanted) : keyword.name == wanted;
  });
  return match == table.end() ? -1 : match->value;
}

}  // namespace dv
