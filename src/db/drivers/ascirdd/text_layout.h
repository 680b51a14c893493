// How the lines of a text file become records: which fields there are, and how they are told apart.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/author/value.h"

namespace dv {

inline constexpr std::string_view kSdfDelimiter = "-SDF-";
constexpr int kMaxTextNumberWidth = 20;

struct TextField {
  std::string name;  // upper case
  char type;         // C, D, F, L or N
  size_t offset;     // in the record, whose byte 0 belongs to no field
  size_t width;
  int decimals;
};

// The fields of an array of {name, type, length, decimals}, whose names and types are normalised in place. None,
// silently, for what is no array, and after the error about a bad entry.
std::optional<std::vector<TextField>> text_fields_of(Value structure);

size_t record_size_of(std::span<const TextField> fields);

// With all three characters NUL, fields have fixed widths; with three blanks, they are words.
struct TextFormat {
  char opening = 0;  // of a character field
  char closing = 0;
  char separator = 0;

  // One character encloses, and commas separate; a second one separates; with three, the second one closes.
  static TextFormat of(std::string_view delimiter);

  // Copies the fields of a line into a record that is blank from `blanks_from` on, and blanks the rest of it. Answers
  // where the blanks after the last field begin. Inline for fixed widths, where the line is the record from its second
  // byte on, and only what lies beyond the line is blanked, as every line of such a text comes by here.
  size_t cut(std::string_view line, std::span<const TextField> fields, std::span<char> record,
             size_t blanks_from) const {
    if (opening || closing || separator) {
      std::fill_n(record.begin(), blanks_from, ' ');
      return cut_fields(line, fields, record);
    }
    const size_t end = 1 + line.copy(record.data() + 1, record.size() - 1);
    if (blanks_from > end) std::fill(record.begin() + end, record.begin() + blanks_from, ' ');
    return end;
  }
  // The same for fields that are told apart by delimiters or blanks, in a blank record.
  size_t cut_fields(std::string_view line, std::span<const TextField> fields, std::span<char> record) const;
};

}  // namespace dv
