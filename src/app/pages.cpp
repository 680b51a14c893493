// From pages to text files whose lines fit a record of the line table.
#include "app/failure.h"
#include "app/files.h"
#include "app/line_breaks.h"
#include "app/line_room.h"
#include "app/stretches.h"
#include "core/text/text.h"

namespace dv::app {
namespace {

std::string too_large(int64_t page, int64_t room) {
  return format("%s is too large for the line table, which has room for %lld lines", page_file(page, ".htm").c_str(),
                static_cast<long long>(room));
}

// The lines of a text file as it is written, up to the most that the line table takes: past that the page is
// refused, and what was written of it goes, however much more the page holds.
class CountedText {
 public:
  CountedText(OutputFile& text, int64_t page, int64_t room) : text_(text), page_(page), room_(room) {}

  void write(Statement where, Lines piece) {
    breaks_ += piece.breaks;
    if (!piece.text.empty()) ends_line_ = piece.text.back() == '\n';
    if (lines() > room_) text_.refuse(too_large(page_, room_));
    text_.write(where, piece.text);
  }

  // A last line without a break counts too, as the line table takes it.
  int64_t lines() const { return breaks_ + (ends_line_ ? 0 : 1); }

 private:
  OutputFile& text_;
  int64_t page_, room_;
  int64_t breaks_ = 0;
  bool ends_line_ = true;
};

// Blanks hold no line break.
Lines right_trimmed(Lines lines) { return {dv::right_trimmed(lines.text), lines.breaks}; }

// Answers the lines of the text file.
int64_t convert_page(int64_t page, PageLines& lines, int64_t room) {
  const std::string text_name = page_file(page, ".txt");
  InputFile html(at(43), page_file(page, ".htm"));
  InputFile::Chunk chunk = html.read(at(48), kPageChunkSize);
  at(44).call("ferase", text_name);
  if (html.size() > largest_page_size(room)) fail(too_large(page, room));
  OutputFile text(at(45), text_name, html);
  html.feeds(text);  // half a page's text would pass for the whole of it in a later run
  CountedText counted(text, page, room);
  for (; chunk.bytes == kPageChunkSize; chunk = html.read(at(48), kPageChunkSize)) {
    counted.write(at(62), lines.of(chunk.text));
  }
  counted.write(at(59), right_trimmed(lines.of(chunk.text)));
  html.close(at(65));
  text.close(at(66));
  return counted.lines();
}

}  // namespace

WrittenLines convert_pages(int64_t first_page) {
  Loop pass;
  PageLines lines;  // whose buffer every page reuses
  const int64_t room = new_line_table_room();
  WrittenLines written;
  for (int64_t page = first_page; at(37).call("file", page_file(page, ".htm")).is_true(); ++page) {
    pass.release_temporaries();
    written.push_back(convert_page(page, lines, room));
  }
  // Empty tables would take the place of the last run's for a mistyped number.
  if (written.empty() && !call("file", page_file(first_page, ".txt")).is_true()) {
    fail(format("found no page %s to begin with; the tables and the query stay as they were",
                page_file(first_page, ".htm").c_str()));
  }
  return written;
}

}  // namespace dv::app
