// National languages: collating order, case, character classes and a few texts. Up to ten are loaded and at most one
// is current. While none is, texts compare as unsigned bytes and only ASCII characters have a case or a class.
// An index must be used under the language that it was built under.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dv {

inline constexpr int kMaxLanguages = 10;

// One byte for each character code.
using ByteTable = std::array<unsigned char, 256>;

enum CharClass : uint32_t {
  kClassAlpha = 1 << 0,
  kClassDigit = 1 << 1,
  kClassHexDigit = 1 << 2,
  kClassControl = 1 << 3,
  kClassSpace = 1 << 4,
  kClassPunctuation = 1 << 5,
  kClassPrintable = 1 << 6,
  kClassGraphic = 1 << 7,
  kClassUpper = 1 << 8,
  kClassLower = 1 << 9,
};

struct Language {
  ByteTable weights{};
  ByteTable descending{};  // what DESCEND puts for each character
  ByteTable upper{};
  ByteTable lower{};
  std::array<uint32_t, 256> classes{};
  std::array<std::string, 7> day_names;  // Sunday first
  std::array<std::string, 12> month_names;
  std::array<std::string, 3> scoreboard;    // insert mark, out of range, invalid date
  std::array<std::string, 4> directory;     // the column titles of the directory listing
  std::array<std::string, 2> logical_keys;  // the letters for yes, the letters for no
};

// ---- The loaded languages. An index is the number that SETLANG takes, less one. ----

// Forgets all languages.
void vgs_initNational();
void install_language(int index, Language language);
// -1 selects none. False, and no change, when that language is not loaded.
bool select_language(int index);

// The built-in table, with the English texts.
const Language& default_language();
// Null for none. Read in place: every comparison of two texts asks for it.
extern const Language* language_in_use;
inline const Language* current_language() { return language_in_use; }
// -1 for none.
int vgsCurrentLanguage();
// The weights in force: without a language, each code's own.
const ByteTable& vgsCurrentSortTable();

// The letters that a logical GET takes: "TtYy" and "FfNn" without a language.
std::string_view yes_letters();
std::string_view no_letters();

// ---- Comparing by weight: negative, 0 or positive ----

// As the operators compare. Under SET EXACT ON trailing blanks do not count; under OFF `a` equals any prefix `b`.
int vgsNatCompare(std::string_view a, std::string_view b);
// vgsNatCompare(a, b) == 0, the test that `=` makes of two texts.
bool vgsNatEqual(std::string_view a, std::string_view b);
// For terminated texts: the first n characters, n being the length of `b` (under SET EXACT ON the greater of the
// trimmed lengths).
int vgsNatStrcmp(const char* a, const char* b);
// At most n characters; a NUL or the end of a view ends its text.
int vgsNatStrncmp(std::string_view a, std::string_view b, size_t n);
// The same by upper-case partner instead of weight.
int vgsNatStrnicmp(std::string_view a, std::string_view b, size_t n);
// Exactly n bytes, NULs included.
int vgsNatMemcmp(const void* a, const void* b, size_t n);

// ---- Characters. Only the low byte of a code counts, so a plain char will do. ----

int vgsNatUpper(int code);
int vgsNatLower(int code);
// In place; a null buffer is left alone.
void vgsNatUpperBuf(char* buffer, size_t length);
void vgsNatLowerBuf(char* buffer, size_t length);
std::string national_upper(std::string_view text);
std::string national_lower(std::string_view text);

bool has_char_class(int code, CharClass wanted);
inline bool vgsNatIsLower(int code) { return has_char_class(code, kClassLower); }
inline bool vgsNatIsUpper(int code) { return has_char_class(code, kClassUpper); }
inline bool vgsNatIsPrint(int code) { return has_char_class(code, kClassPrintable); }
inline bool vgsNatIsAlpha(int code) { return has_char_class(code, kClassAlpha); }
inline bool vgsNatIsDigit(int code) { return has_char_class(code, kClassDigit); }
inline bool vgsNatIsSpace(int code) { return has_char_class(code, kClassSpace); }

}  // namespace dv
