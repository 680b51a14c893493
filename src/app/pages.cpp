// From pages to text files whose lines fit a record of the line table.
#include "app/files.h"
#include "app/line_breaks.h"
#include "app/stretches.h"
#include "core/text/text.h"

namespace dv::app {
namespace {

// Every chunk holds a line break, so no line is longer than two of them.
constexpr size_t kChunkSize = 2048;

void convert_page(int64_t page, PageLines& lines) {
  const std::string text_name = page_file(page, ".txt");
  InputFile html(at(43), page_file(page, ".htm"));
  InputFile::Chunk chunk = html.read(at(48), kChunkSize);
  at(44).call("ferase", text_name);
  OutputFile text(at(45), text_name);
  html.feeds(text);  // half a page's text would pass for the whole of it in a later run
  for (; chunk.bytes == kChunkSize; chunk = html.read(at(48), kChunkSize)) text.write(at(62), lines.of(chunk.text));
  text.write(at(59), right_trimmed(lines.of(chunk.text)));
  html.close(at(65));
  text.close(at(66));
}

}  // namespace

void convert_pages(int64_t first_page) {
  Loop pass;
  PageLines lines;  // whose buffer every page reuses
  for (int64_t page = first_page; at(37).call("file", page_file(page, ".htm")).is_true(); ++page) {
    pass.release_temporaries();
    convert_page(page, lines);
  }
}

}  // namespace dv::app
