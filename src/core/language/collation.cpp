#include <algorithm>
#include <cstring>

#include "core/language/language.h"
#include "core/language/tables.h"
#include "core/settings.h"
#include "core/text/text.h"

namespace dv {
namespace {

unsigned char code_at(std::string_view text, size_t i) { return i < text.size() ? text[i] : 0; }

int compare_terminated(std::string_view a, std::string_view b, size_t n, const ByteTable& map) {
  for (size_t i = 0; i < n; ++i) {
    const unsigned char left = code_at(a, i);
    const unsigned char right = code_at(b, i);
    const int difference = map[left] - map[right];
    if (difference != 0 || left == 0 || right == 0) return difference;
  }
  return 0;
}

// By the weights of the current language, or else by the codes.
inline int compare_bytes(const void* a, const void* b, size_t n) {
  const Language* language = current_language();
  if (!language) return n == 0 ? 0 : std::memcmp(a, b, n);
  const unsigned char* weights = language->weights.data();
  const auto* left = static_cast<const unsigned char*>(a);
  const auto* right = static_cast<const unsigned char*>(b);
  for (size_t i = 0; i < n; ++i) {
    if (const int difference = weights[left[i]] - weights[right[i]]) return difference;
  }
  return 0;
}

template <class Word>
Word word_at(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Whether the first `n` bytes agree. From 4 to 16, as in the texts that conditions mostly compare, they are compared
// as two words that may overlap, without a call.
template <class Word>
bool same_as_two_words(const char* a, const char* b, size_t n) {
  const size_t last = n - sizeof(Word);
  return word_at<Word>(a) == word_at<Word>(b) && word_at<Word>(a + last) == word_at<Word>(b + last);
}

bool same_bytes(const char* a, const char* b, size_t n) {
  if (n >= sizeof(uint64_t) && n <= 2 * sizeof(uint64_t)) return same_as_two_words<uint64_t>(a, b, n);
  if (n >= sizeof(uint32_t) && n < sizeof(uint64_t)) return same_as_two_words<uint32_t>(a, b, n);
  return n == 0 || std::memcmp(a, b, n) == 0;
}

}  // namespace

int vgsNatMemcmp(const void* a, const void* b, size_t n) { return compare_bytes(a, b, n); }

int vgsNatCompare(std::string_view a, std::string_view b) {
  if (flags.exact) {
    a = right_trimmed(a);
    b = right_trimmed(b);
  }
  if (const int difference = compare_bytes(a.data(), b.data(), std::min(a.size(), b.size()))) return difference;
  if (a.size() >= b.size()) return flags.exact && a.size() > b.size() ? 1 : 0;
  return flags.exact ? -1 : -std::max<int>(vgsCurrentSortTable()[code_at(b, a.size())], 1);
}

namespace {

// Out of line, so that the test by codes keeps no frame for the call.
[[gnu::noinline]] bool equal_in_order(std::string_view a, std::string_view b) { return vgsNatCompare(a, b) == 0; }

}  // namespace

// Without a language every code weighs itself, so equality needs no order: under SET EXACT OFF `a` begins with `b`.
bool vgsNatEqual(std::string_view a, std::string_view b) {
  if (current_language() || flags.exact) return equal_in_order(a, b);
  return a.size() >= b.size() && same_bytes(a.data(), b.data(), b.size());
}

int vgsNatStrcmp(const char* a, const char* b) {
  const size_t n = flags.exact ? std::max(right_trimmed(a).size(), right_trimmed(b).size()) : std::strlen(b);
  return vgsNatStrncmp(a, b, n);
}

int vgsNatStrncmp(std::string_view a, std::string_view b, size_t n) {
  return compare_terminated(a, b, n, vgsCurrentSortTable());
}

int vgsNatStrnicmp(std::string_view a, std::string_view b, size_t n) {
  return compare_terminated(a, b, n, language_in_force().upper);
}

}  // namespace dv
