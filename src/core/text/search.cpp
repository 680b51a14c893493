#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "core/text/text.h"

namespace dv {
namespace {

constexpr size_t npos = std::string_view::npos;

int position_or_none(size_t position) { return position == npos ? -1 : static_cast<int>(position); }

// A text read from its end, so that the first occurrence in it is the last one in the text.
struct Backwards {
  std::string_view text;

  size_t size() const { return text.size(); }
  unsigned char operator[](size_t i) const { return static_cast<unsigned char>(text[text.size() - 1 - i]); }
};

// Where the maximal suffix of `part` begins, under the order of the characters or under its reverse, less one (so
// that an empty left half is SIZE_MAX), and the period of that suffix.
struct Suffix {
  size_t before;
  size_t period;
};

template <class Text>
Suffix maximal_suffix(const Text& part, bool reverse_order) {
  size_t before = SIZE_MAX, j = 0, k = 1, period = 1;
  while (j + k < part.size()) {
    const unsigned char a = part[j + k], b = part[before + k];
    if (a == b) {
      if (k == period) {
        j += period;
        k = 1;
      } else {
        ++k;
      }
    } else if ((a < b) != reverse_order) {
      j += k;
      k = 1;
      period = j - before;
    } else {
      before = j++;
      k = period = 1;
    }
  }
  return {before, period};
}

// The critical factorisation of the two-way search: where the right half begins, and its period.
template <class Text>
Suffix critical_factorisation(const Text& part) {
  if (part.size() < 3) return {part.size() - 1, 1};
  const Suffix forwards = maximal_suffix(part, false), backwards = maximal_suffix(part, true);
  const Suffix& later = backwards.before + 1 < forwards.before + 1 ? forwards : backwards;
  return {later.before + 1, later.period};
}

// The two-way search: the first occurrence of `part` (not empty) in `text`, with a constant amount of memory and at
// most about twice as many comparisons as the text has characters.
template <class Text>
size_t two_way(const Text& part, const Text& text) {
  const size_t m = part.size(), n = text.size();
  if (m > n) return npos;
  const auto [split, shortest] = critical_factorisation(part);
  size_t period = shortest;
  bool periodic = true;
  for (size_t i = 0; i < split && periodic; ++i) periodic = part[i] == part[i + period];

  // With a periodic part, the prefix that the last shift kept is known to match (`memory`).
  size_t memory = 0;
  if (!periodic) period = std::max(split, m - split) + 1;
  for (size_t j = 0; j <= n - m;) {
    size_t i = std::max(split, memory);
    while (i < m && part[i] == text[i + j]) ++i;
    if (i < m) {
      j += i - split + 1;
      memory = 0;
      continue;
    }
    i = split;
    while (i > memory && part[i - 1] == text[i - 1 + j]) --i;
    if (i <= memory) return j;
    j += period;
    if (periodic) memory = m - period;
  }
  return npos;
}

// In a text of a few lines, finding the part's first character and comparing the rest, where its last character
// stands too, costs less than memmem's setup, which hashes the whole part before it looks at the text.
constexpr size_t kShortText = 256;

size_t first_in_short_text(std::string_view part, std::string_view text) {
  const char first = part.front();
  const std::string_view rest = part.substr(1);
  for (size_t at = 0; at + part.size() <= text.size(); ++at) {
    const void* found = std::memchr(text.data() + at, first, text.size() - part.size() + 1 - at);
    if (!found) return npos;
    at = static_cast<const char*>(found) - text.data();
    if (text[at + rest.size()] == part.back() && std::memcmp(text.data() + at + 1, rest.data(), rest.size()) == 0) {
      return at;
    }
  }
  return npos;
}

}  // namespace

size_t first_occurrence(std::string_view part, std::string_view text, size_t from) {
  if (part.empty() || from > text.size()) return npos;
  if (text.size() - from <= kShortText) {
    const size_t found = first_in_short_text(part, text.substr(from));
    return found == npos ? npos : from + found;
  }
  const auto* found =
      static_cast<const char*>(memmem(text.data() + from, text.size() - from, part.data(), part.size()));
  return found ? static_cast<size_t>(found - text.data()) : npos;
}

namespace {

// The bytes that text and markup hold most often, the commonest first; any other is rarer than all of them.
constexpr std::string_view kCommonBytes = " e<>\"t=/aoinsrhldcu.mfpgwyb,vk-:xjqz";

// A longer part is found by the general search, whose time stays in proportion to the text's length.
constexpr size_t kLongestAnchoredPart = 32;

// By byte: the higher, the commoner; 0 for any byte that is not common.
constexpr std::array<uint8_t, 256> kCommonness = [] {
  std::array<uint8_t, 256> commonness{};
  for (size_t rank = 0; rank < kCommonBytes.size(); ++rank) {
    commonness[static_cast<unsigned char>(kCommonBytes[rank])] = static_cast<uint8_t>(kCommonBytes.size() - rank);
  }
  return commonness;
}();

uint8_t commonness(char c) { return kCommonness[static_cast<unsigned char>(c)]; }

}  // namespace

PartFinder::PartFinder(std::string_view part) : part_(part) {
  for (size_t i = 1; i < part.size(); ++i) {
    if (commonness(part[i]) < commonness(part[anchor_])) anchor_ = i;
  }
}

size_t PartFinder::first_in(std::string_view text) const {
  if (part_.empty() || text.size() < part_.size()) return npos;
  if (part_.size() > kLongestAnchoredPart) return first_occurrence(part_, text);
  const char anchor = part_[anchor_];
  const char* const end = text.data() + (text.size() - part_.size() + anchor_ + 1);  // past the anchor's last place
  for (const char* at = text.data() + anchor_; at < end; ++at) {
    at = static_cast<const char*>(std::memchr(at, anchor, static_cast<size_t>(end - at)));
    if (!at) return npos;
    // The ends first: where the anchor stands in a text for nothing, they mostly differ.
    const char* const start = at - anchor_;
    if (start[0] == part_.front() && start[part_.size() - 1] == part_.back() &&
        std::memcmp(start, part_.data(), part_.size()) == 0) {
      return static_cast<size_t>(start - text.data());
    }
  }
  return npos;
}

size_t last_occurrence(std::string_view part, std::string_view text) {
  if (part.empty()) return npos;
  const size_t found = two_way(Backwards{part}, Backwards{text});
  return found == npos ? npos : text.size() - part.size() - found;
}

size_t first_of(std::string_view characters, std::string_view text) {
  std::array<bool, 256> member{};
  for (const char c : characters) member[static_cast<unsigned char>(c)] = true;
  const auto found = std::ranges::find_if(text, [&](char c) { return member[static_cast<unsigned char>(c)]; });
  return found == text.end() ? npos : static_cast<size_t>(found - text.begin());
}

void* vgs_memmove(void* destination, const void* source, size_t n) {
  return destination && source ? std::memmove(destination, source, n) : destination;
}

const char* vgs_strstr(const char* text, const char* part) {
  return *part ? std::strstr(text, part) : text + std::strlen(text);
}

int vgs_memmem(std::string_view part, std::string_view text) { return position_or_none(first_occurrence(part, text)); }

int vgs_strrstr(std::string_view part, std::string_view text) { return position_or_none(last_occurrence(part, text)); }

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
