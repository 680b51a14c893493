// Printing a text file on a named printer: one job for each copy, in pages that form feeds divide.
#include "builtins/text/replace.h"
#include "core/file/names.h"
#include "core/runtime.h"
#include "io/console/status_message.h"
#include "platform/print_queue.h"

namespace dv {
namespace {

constexpr int kPageRows = 66;  // the top margin is among them
constexpr int kDefaultLeftMargin = 10;
constexpr int kWidestLeftMargin = 1000;
constexpr std::string_view kLineEnd = "\r\n";

// A lost write shows when the job is closed.
class PageWriter {
 public:
  PageWriter(platform::Stream& job, int left_margin, int top_margin)
      : job_(job),
        indent_(std::clamp(left_margin, 0, kWidestLeftMargin), ' '),
        top_margin_(std::clamp(top_margin, 0, kPageRows - 1)) {}

  // Beside a form feed, only text takes a row.
  void add_line(std::string_view line) {
    if (line.empty()) return add_row(line);
    for (size_t feed; (feed = line.find('\f')) != line.npos; line.remove_prefix(feed + 1)) {
      if (feed > 0) add_row(line.substr(0, feed));
      break_page();
    }
    if (!line.empty()) add_row(line);
  }

 private:
  void break_page() {
    (void)job_.write("\f");
    rows_ = 0;
  }

  // A full page is left only when more follows, so that a form feed of the file's own adds no empty one.
  void add_row(std::string_view text) {
    if (rows_ == kPageRows) break_page();
    for (; rows_ < top_margin_; ++rows_) (void)job_.write(kLineEnd);
    if (text.starts_with('\r')) text.remove_prefix(1);
    if (!text.empty()) (void)job_.write(indent_ + replaced(text, "\r", "\r" + indent_));
    (void)job_.write(kLineEnd);
    ++rows_;
  }

  platform::Stream& job_;
  const std::string indent_;
  const int top_margin_;
  int rows_ = 0;
};

bool fail(std::string_view text) {
  vgs_rte(Err::developer_warning, text);
  return false;
}

bool cannot_open(const std::string& name) {
  status_message("Cannot open file '" + name + "'");
  return fail("Cannot open file '" + name + "';check access rights");
}

bool print_copy(const std::string& name, const platform::PrintJob& request, int left_margin, int top_margin) {
  auto file = platform::Stream::open(vgs_findfile(name), platform::StreamMode::read);
  if (!file) return cannot_open(name);
  // Closing tells a file that could not be read from one that is empty.
  auto line = file->read_line();
  if (!line && !file->close()) return cannot_open(name);
  auto job = platform::open_print_job(request);
  if (!job) return fail("cannot CreateDC() for WinSpool");

  PageWriter pages(*job, left_margin, top_margin);
  if (!line) pages.add_line("\f");  // the queue refuses a job without a page
  for (; line; line = file->read_line()) pages.add_line(*line);
  const bool read_to_end = static_cast<bool>(file->close());
  if (!job->close()) return fail("cannot StartDoc() in WinSpool");
  if (read_to_end) return true;
  status_message("Cannot read all of file '" + name + "'");
  return fail("Cannot read all of file '" + name + "';only its first part was printed");
}

}  // namespace

// WINSPOOL(cFile, cPrinter, [nCopies], [nLeftColumns], [nTopRows]): whether every copy was queued.
DV_PROCEDURE(winspool) {
  const Args args = frame.args;
  if (!args.is_text(0) || !args.is_text(1) || args[0].is_empty() || args[1].is_empty()) return false;
  const std::string file = args[0].string(), printer = args[1].string(), program = call("execname").string();
  const int copies = std::max(1, args.integer_or(2, 1));
  for (int copy = 1; copy <= copies; ++copy) {
    const std::string title = (copies == 1 ? "Output" : format("Copy# %d", copy)) + " from " + program;
    if (!print_copy(file, {printer, title}, args.integer_or(3, kDefaultLeftMargin), args.integer_or(4, 0)))
      return false;
  }
  return true;
}

}  // namespace dv
