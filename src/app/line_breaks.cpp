#include "app/line_breaks.h"

#include <algorithm>
#include <cstring>

#include "app/cut.h"

namespace dv::app {
namespace {

constexpr const char* kLineBreak = "\r\n";

std::string broken_at_last_blank(const std::string& chunk) {
  const size_t blank = chunk.rfind(' ');
  return blank == chunk.npos ? kLineBreak + chunk : chunk.substr(0, blank + 1) + kLineBreak + chunk.substr(blank);
}

// Without a carriage return no "\r\r" can arise, and without a NUL none has to become a blank: each line feed only
// gets a carriage return before it. `first_feed` is where the first one is.
Lines with_returns_before_feeds(std::string_view chunk, size_t first_feed, std::string& lines) {
  lines.resize(2 * chunk.size());  // the most it can grow to
  char* out = lines.data();
  const char* const end = chunk.data() + chunk.size();
  const char* start = chunk.data();
  int64_t breaks = 0;
  for (const char* feed = start + first_feed; feed != nullptr;
       feed = static_cast<const char*>(std::memchr(start, '\n', end - start))) {
    out = std::copy(start, feed, out);
    *out++ = '\r';
    *out++ = '\n';
    start = feed + 1;
    ++breaks;
  }
  out = std::copy(start, end, out);
  return {{lines.data(), static_cast<size_t>(out - lines.data())}, breaks};
}

}  // namespace

std::string with_line_breaks(std::string chunk) {
  // STRTRAN would take a NUL for the end.
  for (size_t nul = chunk.find('\0'); nul != chunk.npos; nul = chunk.find('\0', nul)) chunk[nul] = ' ';
  Cut lines(chunk);
  lines.replace("\n", kLineBreak).replace("\r\r", "\r");
  return lines.holds(kLineBreak) ? lines.text() : broken_at_last_blank(lines.text());
}

int64_t line_breaks_in(std::string_view bytes) {
  int64_t breaks = 0;
  for (size_t at = bytes.find('\n'); at != bytes.npos; at = bytes.find('\n', at + 1)) ++breaks;
  return breaks;
}

Lines PageLines::of(std::string_view chunk) {
  const size_t first_feed = chunk.find('\n');
  if (first_feed == chunk.npos || chunk.find('\0') != chunk.npos || chunk.find('\r') != chunk.npos) {
    lines_ = with_line_breaks(std::string(chunk));
    return {lines_, line_breaks_in(lines_)};
  }
  return with_returns_before_feeds(chunk, first_feed, lines_);
}

}  // namespace dv::app
