#include "run_cases/cases_file.h"

#include <charconv>
#include <utility>

#include "core/text/text.h"

namespace dv::test {
namespace {

// A byte may be written as itself or as \xNN, with digits in either case.
std::string unescaped(std::string_view text) {
  constexpr size_t kEscapeLength = 4;
  std::string bytes;
  while (!text.empty()) {
    const std::string_view next = text.substr(0, kEscapeLength);
    unsigned char code = text.front();
    unsigned char written = 0;
    const bool is_escape = next.size() == kEscapeLength && next.starts_with("\\x") &&
                           std::from_chars(next.begin() + 2, next.end(), written, 16).ptr == next.end();
    bytes += static_cast<char>(is_escape ? written : code);
    text.remove_prefix(is_escape ? kEscapeLength : 1);
  }
  return bytes;
}

Step parse_step(int number, std::string_view line) {
  const size_t tab = line.find('\t');
  const std::string_view expected = tab == std::string_view::npos ? "" : line.substr(tab + 1);
  return {number, std::string(line.substr(0, tab)), std::string(expected)};
}

}  // namespace

std::vector<Case> parse_cases(std::string_view text) {
  std::vector<Case> cases;
  Case current;
  const auto finish = [&] {
    Case finished = std::exchange(current, {});
    if (!finished.steps.empty()) cases.push_back(std::move(finished));
  };

  int number = 0;
  for (const std::string_view line : split_lines(text)) {
    ++number;
    if (vgs_isblank(line)) {
      finish();
    } else if (!line.starts_with('#')) {
      current.steps.push_back(parse_step(number, line));
    } else if (current.title.empty()) {
      current.title = trimmed(line.substr(1));
    }
  }
  finish();
  return cases;
}

bool satisfies(std::string_view actual, std::string_view expected) {
  if (expected == "-") return !actual.starts_with('!');
  return !expected.empty() && unescaped(actual) == unescaped(expected);
}

}  // namespace dv::test
