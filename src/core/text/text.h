// Routines on byte strings. None depends on the locale or on the national language; a blank is the character 32.
// A view that one of them returns points into its argument.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

// ---- Characters and case (ASCII) ----

constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_ascii_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_ascii_letter(char c) { return is_ascii_upper(c) || is_ascii_lower(c); }
constexpr char ascii_upper(char c) { return is_ascii_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char ascii_lower(char c) { return is_ascii_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

std::string upper_case(std::string_view text);
std::string lower_case(std::string_view text);
bool equal_ignoring_case(std::string_view a, std::string_view b);
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);

// For native code that holds terminated texts. They convert in place; null gives null.
char* vgs_strupper(char* text);
char* vgs_strlower(char* text);
// They copy and convert at most n + 1 characters, the terminator included if it is among them.
char* vgs_strnupper(char* destination, const char* source, int n);
char* vgs_strnlower(char* destination, const char* source, int n);

// ---- Blanks ----

// The text without any of the characters `unwanted` at its start, its end or both.
std::string_view left_trimmed(std::string_view text, std::string_view unwanted = " ");
std::string_view trimmed(std::string_view text, std::string_view unwanted = " ");

// `right_trimmed` for a text that ends with one of them.
std::string_view without_trailing(std::string_view text, std::string_view unwanted);
// Inline, since most texts that fields and built-ins trim end with none of them.
inline std::string_view right_trimmed(std::string_view text, std::string_view unwanted = " ") {
  for (const char c : unwanted) {
    if (!text.empty() && text.back() == c) return without_trailing(text, unwanted);
  }
  return text;
}

// The text up to its first NUL.
inline std::string_view until_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

// True when the text holds nothing but blanks, tabs and NULs.
bool vgs_isblank(std::string_view text);

// They trim in place and answer the new length.
size_t vgs_ltrim(std::string& text);
size_t vgs_rtrim(std::string& text);
size_t vgs_alltrim(std::string& text);
// The same for a counted buffer, which gets a NUL behind what is left if anything was removed.
int vgs_ltrimlen(char* buffer, int length);
int vgs_rtrimlen(char* buffer, int length);

// Removes trailing line feeds.
void vgs_chopnl(std::string& text);

// ---- Searching and splitting ----

// memmove that does nothing when either pointer is null.
void* vgs_memmove(void* destination, const void* source, size_t n);

// The first occurrence of `part`, or null. An empty part is found at the end of the text.
const char* vgs_strstr(const char* text, const char* part);

// Where the first occurrence of `part` at or after `from` begins, and where the last begins; npos when there is none or
// `part` is empty. Both take time in proportion to the lengths, whatever the texts hold.
size_t first_occurrence(std::string_view part, std::string_view text, size_t from = 0);
size_t last_occurrence(std::string_view part, std::string_view text);

// Finds one part, not empty, in text after text, as a search over records does: it looks for the part's byte that
// text and markup hold least often, and compares the whole part only where that byte stands. A part of more than a
// few dozen bytes is found by `first_occurrence`.
class PartFinder {
 public:
  explicit PartFinder(std::string_view part);
  // Where the part first occurs in `text`, or npos.
  size_t first_in(std::string_view text) const;
  bool occurs_in(std::string_view text) const { return first_in(text) != std::string_view::npos; }

 private:
  std::string_view part_;
  size_t anchor_ = 0;  // where the byte looked for stands in the part
};

// The position from 0 of the first and of the last occurrence; -1 when there is none or `part` is empty.
int vgs_memmem(std::string_view part, std::string_view text);
int vgs_strrstr(std::string_view part, std::string_view text);

// The position of the first character of `text` that is one of `characters`, or npos. Also in linear time.
size_t first_of(std::string_view characters, std::string_view text);

// The runs of characters between delimiters; none of them is empty.
std::vector<std::string_view> split_words(std::string_view text, std::string_view delimiters);

// The lines of a text, empty ones included, each cut at its first carriage return or line feed.
std::vector<std::string_view> split_lines(std::string_view text);

// Splits at every delimiter outside double quotes, which stay in the tokens. Adjacent delimiters give empty tokens.
// A last token is dropped when it is empty or leaves a quote open.
std::vector<std::string_view> vgs_strtokq(std::string_view text, std::string_view delimiters);

struct Keyword {
  std::string_view name;  // in lower case
  int value;
};

// The value of the first keyword that begins with `word` (trimmed, in any case), or -1. An abbreviation needs
// `minimum` characters.
int vgs_keyword(std::string_view word, std::span<const Keyword> table, size_t minimum);

// ---- Decimal numbers ----
// Each skips blanks and tabs and takes one sign. `used` receives the count of characters up to the number's end, or 0
// when there is no number; the result is then 0.

// An integer of at most `max_digits` digits, held to the range of int.
int vgs_atoin(std::string_view text, int max_digits, size_t* used = nullptr);
// Digits with an optional point and fraction, correctly rounded.
double vgs_atod(std::string_view text, size_t* used = nullptr);
// The same with an optional exponent. Cut the view to limit how much is read.
double vgs_atodn(std::string_view text, size_t* used = nullptr);

}  // namespace dv
