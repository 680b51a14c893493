#include <cstdio>

#include "builtins/debug/display.h"
#include "core/runtime.h"

namespace dv {
namespace {

template <class... Ending>
Value print_with(Name printer, Value lines, bool hanging, Ending... ending) {
  bool indented = false;
  for (const Value line : lines.elements()) {
    const TemporaryScope temporaries;
    std::exchange(indented, hanging) ? call(printer, " ", line, ending...) : call(printer, line, ending...);
  }
  return lines;
}

}  // namespace

void append_hanging(DisplayLines& lines, const std::string& head, const DisplayLines& body) {
  lines.push_back(body.empty() ? head : head + body.front());
  for (size_t i = 1; i < body.size(); ++i) lines.push_back(std::string(head.size(), ' ') + body[i]);
}

Value lines_as_array(const DisplayLines& lines) {
  const Value array = make_array();
  for (const std::string& line : lines) {
    const TemporaryScope temporaries;
    if (array.append(line).is_error()) break;  // full, which was reported
  }
  return array;
}

Value print_lines(Value lines, bool hanging) { return print_with("qout", lines, hanging); }

Value print_lines_as_errors(Value lines, bool hanging) {
  print_with("outerr", lines, hanging, "\n");
  std::fflush(stderr);
  return lines;
}

}  // namespace dv
