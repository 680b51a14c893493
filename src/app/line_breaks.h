// A page's text as lines that end in a carriage return and a line feed, one chunk at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dv::app {

// A NUL becomes a blank, a line feed gets a carriage return before it, and "\r\r" becomes one. A chunk that then ends
// no line is broken at its last blank, which ends the first line and also begins the second; without a blank, before
// the whole of it.
std::string with_line_breaks(std::string chunk);

// The line feeds in the bytes. memchr passes over a line in a few steps, where a count looks at each of its bytes.
int64_t line_breaks_in(std::string_view bytes);

// A chunk as lines, and the line feeds that they hold, counted as they were put in.
struct Lines {
  std::string_view text;
  int64_t breaks;
};

// The same for the chunks of one page. A chunk whose lines end in bare line feeds, as most do, is put together in a
// buffer that every chunk reuses; any other goes to with_line_breaks.
class PageLines {
 public:
  // Valid until the next call.
  Lines of(std::string_view chunk);

 private:
  std::string lines_;
};

}  // namespace dv::app
