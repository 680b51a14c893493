#include "core/error/description.h"

#include <algorithm>
#include <vector>

#include "core/runtime.h"
#include "core/status.h"

namespace dv {
namespace {

constexpr size_t kLongestLine = 76;
constexpr size_t kKeptStart = 56;
constexpr size_t kKeptEnd = 15;

using Lines = std::vector<std::string>;

Lines split(std::string_view text) {
  Lines lines;
  for (const Value line : call("__splittxt", text).elements()) lines.push_back(line.string());
  return lines;
}

Lines broken_after_commas(const std::string& line) {
  if (line.size() <= kLongestLine || line.find(',') >= line.size() - 1) return {line};
  std::string marked;
  for (const char c : line) marked += c == ',' ? ",;" : std::string(1, c);
  return split(marked);
}

std::string shortened(const std::string& line) {
  if (line.size() <= kLongestLine) return line;
  return line.substr(0, kKeptStart) + " ... " + line.substr(line.size() - kKeptEnd);
}

}  // namespace

std::string dialog_lines(std::string_view text) {
  std::string plain(text);
  std::replace(plain.begin(), plain.end(), '\n', ';');
  if (gui_mode()) std::replace(plain.begin(), plain.end(), '\\', '/');

  std::string joined;
  for (const std::string& line : split(plain)) {
    for (const std::string& piece : broken_after_commas(line)) joined += shortened(piece) + ";";
  }
  if (!joined.empty()) joined.pop_back();
  return joined;
}

}  // namespace dv
