#include "db/drivers/ascirdd/text_layout.h"

#include <algorithm>

#include "core/runtime.h"
#include "core/text/text.h"
#include "core/variable/symbols.h"
#include "db/drivers/structure_entry.h"

namespace dv {
namespace {

constexpr int kByteValues = 256;
constexpr int64_t kMaxCharacterWidth = 65535;
constexpr size_t kMaxRecordSize = 65534;
constexpr int kMaxDecimals = 18;
constexpr size_t kDateWidth = 8;
constexpr std::string_view kWhiteSpace = " \t";

std::nullopt_t refuse(Err number, std::string_view text) {
  vgs_rte(number, text);
  return std::nullopt;
}

bool has_entry_shape(Value entry) {
  return entry.size() >= kFieldDecimals && entry[kFieldName].is_text() && entry[kFieldType].is_text() &&
         entry[kFieldLength].is_numeric() && entry[kFieldDecimals].is_numeric();
}

std::string normalised_in_place(Var text) {
  std::string normal = upper_case(trimmed(text.text()));
  text = normal;
  return normal;
}

std::optional<TextField> field_of(Value entry, size_t offset) {
  if (!has_entry_shape(entry)) return refuse(Err::argument_type, "AsciRdd: wrong structure definition");
  const std::string name = normalised_in_place(entry[kFieldName]);
  const std::string type = normalised_in_place(entry[kFieldType]);
  const int length = entry[kFieldLength].integer();
  if (type.empty() || name.size() > kSignificantName || length < 1) {
    return refuse(Err::argument_value, "AsciRdd: structure contents in error");
  }
  const int decimals = length < kByteValues ? static_cast<uint8_t>(entry[kFieldDecimals].integer()) : 0;
  switch (const char letter = type.front()) {
    case 'C': {
      const int width = length + kByteValues * decimals;
      if (width > kMaxCharacterWidth) return refuse(Err::illegal_value, "character field exceeds 64Kb");
      return TextField{name, letter, offset, static_cast<size_t>(width), 0};
    }
    case 'F':
    case 'N':
      if (length > kMaxTextNumberWidth || decimals > kMaxDecimals) {
        return refuse(Err::illegal_value, "numeric field size exceeds 20 chars");
      }
      return TextField{name, letter, offset, static_cast<size_t>(length), decimals};
    case 'D': return TextField{name, letter, offset, kDateWidth, 0};
    case 'L': return TextField{name, letter, offset, 1, 0};
    default: return refuse(Err::illegal_type, format("unknown field type '%c'", letter));
  }
}

// Takes the text before `end` off the line, and leaves what follows the character there.
std::string_view take_until(std::string_view& line, char end) {
  const std::string_view taken = line.substr(0, line.find(end));
  line.remove_prefix(std::min(taken.size() + 1, line.size()));
  return taken;
}

// What is left of a word that is longer than its field begins the next field.
std::string_view take_word(std::string_view& line, size_t width) {
  line = left_trimmed(line, kWhiteSpace);
  const std::string_view word = line.substr(0, std::min(width, line.find_first_of(kWhiteSpace)));
  line.remove_prefix(word.size());
  return word;
}

std::string_view take_delimited(std::string_view& line, char type, const TextFormat& format) {
  if (type == 'C' && format.opening && format.closing) {
    if (line.starts_with(format.opening)) {
      line.remove_prefix(1);
      const std::string_view enclosed = take_until(line, format.closing);
      take_until(line, format.separator);
      return enclosed;
    }
    // A blank or a tab that separates is no padding.
    while (!line.empty() && line.front() != format.separator && (line.front() == ' ' || line.front() == '\t')) {
      line.remove_prefix(1);
    }
  }
  return take_until(line, format.separator);
}

}  // namespace

std::optional<std::vector<TextField>> text_fields_of(Value structure) {
  if (!structure.is_array()) return std::nullopt;
  std::vector<TextField> fields;
  for (Value entry : structure.elements()) {
    std::optional<TextField> field = field_of(entry, record_size_of(fields));
    if (!field) return std::nullopt;
    fields.push_back(std::move(*field));
    if (record_size_of(fields) > kMaxRecordSize) return refuse(Err::illegal_value, "record size exceeds 64 KBytes");
  }
  return fields;
}

size_t record_size_of(std::span<const TextField> fields) {
  return fields.empty() ? 1 : fields.back().offset + fields.back().width;
}

TextFormat TextFormat::of(std::string_view delimiter) {
  if (delimiter.empty() || delimiter == kSdfDelimiter) return {};
  if (delimiter.size() == 1) return {delimiter[0], delimiter[0], ','};
  if (delimiter.size() == 2) return {delimiter[0], delimiter[0], delimiter[1]};
  return {delimiter[0], delimiter[1], delimiter[2]};
}

size_t TextFormat::cut_fields(std::string_view line, std::span<const TextField> fields, std::span<char> record) const {
  const bool words = opening == ' ' && closing == ' ' && separator == ' ';
  size_t end = 0;
  for (const TextField& field : fields) {
    const std::string_view text = words ? take_word(line, field.width) : take_delimited(line, field.type, *this);
    end = std::max(end, field.offset + text.copy(record.data() + field.offset, field.width));
  }
  return end;
}

}  // namespace dv
