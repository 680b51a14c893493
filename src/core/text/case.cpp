#include <algorithm>
#include <cstring>

#include "core/text/text.h"

namespace dv {
namespace {

using CaseMap = char (*)(char);

std::string converted(std::string_view text, CaseMap map) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), map);
  return result;
}

char* convert_in_place(char* text, CaseMap map) {
  if (text) std::transform(text, text + std::strlen(text), text, map);
  return text;
}

char* copy_converted(char* destination, const char* source, int n, CaseMap map) {
  for (int i = 0; source && i <= n; ++i) {
    destination[i] = map(source[i]);
    if (source[i] == '\0') break;
  }
  return destination;
}

}  // namespace

std::string upper_case(std::string_view text) { return converted(text, ascii_upper); }
std::string lower_case(std::string_view text) { return converted(text, ascii_lower); }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, ascii_upper, ascii_upper);
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

char* vgs_strupper(char* text) { return convert_in_place(text, ascii_upper); }
char* vgs_strlower(char* text) { return convert_in_place(text, ascii_lower); }

char* vgs_strnupper(char* destination, const char* source, int n) {
  return copy_converted(destination, source, n, ascii_upper);
}

char* vgs_strnlower(char* destination, const char* source, int n) {
  return copy_converted(destination, source, n, ascii_lower);
}

}  // namespace dv
