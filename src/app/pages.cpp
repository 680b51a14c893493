// From pages to text files whose lines fit a record of the line table.
#include <algorithm>

#include "app/cut.h"
#include "app/files.h"
#include "app/stretches.h"
#include "core/text/text.h"

namespace dv::app {
namespace {

// Every chunk holds a line break, so no line is longer than two of them.
constexpr size_t kChunkSize = 2048;
constexpr const char* kLineBreak = "\r\n";

// The last blank ends the first line and also begins the second.
std::string broken_at_last_blank(const std::string& chunk) {
  const size_t blank = chunk.rfind(' ');
  return blank == chunk.npos ? kLineBreak + chunk : chunk.substr(0, blank + 1) + kLineBreak + chunk.substr(blank);
}

// Where a chunk holds no carriage return, as most do, no "\r\r" can arise: each line feed only gets one before it.
std::string with_returns_before_feeds(std::string_view chunk) {
  std::string lines;
  lines.reserve(2 * chunk.size());  // the most it can grow to
  for (size_t start = 0; start < chunk.size();) {
    const size_t feed = std::min(chunk.find('\n', start), chunk.size());
    lines.append(chunk.data() + start, feed - start);
    if (feed < chunk.size()) lines.append(kLineBreak);
    start = feed + 1;
  }
  return lines;
}

std::string with_line_breaks(std::string chunk) {
  // STRTRAN would take a NUL for the end.
  for (size_t nul = chunk.find('\0'); nul != chunk.npos; nul = chunk.find('\0', nul)) chunk[nul] = ' ';
  if (chunk.find('\r') == chunk.npos) {
    return chunk.find('\n') != chunk.npos ? with_returns_before_feeds(chunk) : broken_at_last_blank(chunk);
  }
  Cut lines(chunk);
  lines.replace("\n", kLineBreak).replace("\r\r", "\r");
  return lines.holds(kLineBreak) ? lines.text() : broken_at_last_blank(lines.text());
}

void convert_page(int64_t page) {
  const std::string text_name = page_file(page, ".txt");
  InputFile html(at(43), page_file(page, ".htm"));
  InputFile::Chunk chunk = html.read(at(48), kChunkSize);
  at(44).call("ferase", text_name);
  OutputFile text(at(45), text_name);
  html.feeds(text);  // half a page's text would pass for the whole of it in a later run
  for (; chunk.bytes == kChunkSize; chunk = html.read(at(48), kChunkSize)) {
    text.write(at(62), with_line_breaks(std::move(chunk.text)));
  }
  text.write(at(59), right_trimmed(with_line_breaks(std::move(chunk.text))));
  html.close(at(65));
  text.close(at(66));
}

}  // namespace

void convert_pages(int64_t first_page) {
  Loop pass;
  for (int64_t page = first_page; at(37).call("file", page_file(page, ".htm")).is_true(); ++page) {
    pass.release_temporaries();
    convert_page(page);
  }
}

}  // namespace dv::app
