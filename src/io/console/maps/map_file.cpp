#include "io/console/maps/map_file.h"

#include <algorithm>
#include <optional>

#include "core/text/text.h"

namespace dv {
namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr int kMostDigits = 10;

// A missing number is 0.
int32_t take_number(std::string_view& text) {
  std::size_t used = 0;
  const int number = vgs_atoin(text, kMostDigits, &used);
  text.remove_prefix(used);
  return number;
}

bool skip_past(std::string_view& text, char mark) {
  const std::size_t position = text.find(mark);
  if (position != text.npos) text.remove_prefix(position + 1);
  return position != text.npos;
}

char take_operation(std::string_view& text) {
  if (!skip_past(text, '*')) return '=';
  for (char operation : {'&', '|', '+', '-'}) {
    if (skip_past(text, operation)) return operation;
  }
  return '*';
}

std::optional<MapLine> parse_mapping(std::string_view text) {
  MapLine line;
  std::string_view start = text;
  line.first = line.last = take_number(start);
  const bool is_range = skip_past(text, '-');
  if (is_range) line.last = take_number(text);
  if (!skip_past(text, ':')) return std::nullopt;
  if (is_range) line.operation = take_operation(text);
  if (line.operation != '*') line.operand = take_number(text);
  line.attribute_kind = take_number(text);
  return line;
}

bool names_terminal(std::string_view names, std::string_view terminal) {
  return std::ranges::any_of(split_words(names, "|"),
                             [&](std::string_view name) { return name == terminal || name == "ANY_TERM"; });
}

// Without its comment and trailing blanks.
std::string_view take_line(std::string_view& text) {
  const std::string_view line = text.substr(0, text.find('\n'));
  text.remove_prefix(std::min(line.size() + 1, text.size()));
  return right_trimmed(line.substr(0, line.find('#')), kBlanks);
}

}  // namespace

int32_t MapLine::value_for(int32_t code) const {
  switch (operation) {
    case '*': return code;
    case '&': return code & operand;
    case '|': return code | operand;
    case '+': return static_cast<int32_t>(int64_t{code} + operand);
    case '-': return static_cast<int32_t>(int64_t{code} - operand);
    default: return operand;
  }
}

MapReading read_map_section(std::string_view text, std::string_view terminal,
                            const std::function<bool(const MapLine&)>& apply) {
  bool in_a_section = false, found = false, header_goes_on = false;
  for (int number = 1; !text.empty(); ++number) {
    const std::string_view line = take_line(text);
    if (header_goes_on) {
      header_goes_on = line.ends_with('|');
    } else if (line.starts_with(':')) {
      if (found) break;
      const std::string_view names = line.substr(1, line.find_first_of(kBlanks) - 1);
      in_a_section = true;
      found = names_terminal(names, terminal);
      header_goes_on = names.ends_with('|');
    } else if (!line.empty()) {
      if (!in_a_section || kBlanks.find(line[0]) == kBlanks.npos) return {found, number};
      if (!found) continue;
      const std::optional<MapLine> mapping = parse_mapping(line);
      if (!mapping || !apply(*mapping)) return {found, number};
    }
  }
  return {found};
}

}  // namespace dv
