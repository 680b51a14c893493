#include "core/util/format.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace dv {

std::string format(const char* pattern, ...) {
  char small[256];
  va_list arguments;
  va_start(arguments, pattern);
  const int length = std::vsnprintf(small, sizeof small, pattern, arguments);
  va_end(arguments);
  if (length < 0) return {};
  if (static_cast<size_t>(length) < sizeof small) return std::string(small, length);

  std::string text(length, '\0');
  va_start(arguments, pattern);
  std::vsnprintf(text.data(), text.size() + 1, pattern, arguments);
  va_end(arguments);
  return text;
}

const char* SourceLine::file_name() const {
  const char* slash = std::strrchr(file, '/');
  return slash ? slash + 1 : file;
}

}  // namespace dv
