#include "db/drivers/ascirdd/line_reader.h"

#include <algorithm>

#include "core/text/text.h"

namespace dv {
namespace {

constexpr size_t kReadSize = 64 * 1024;
constexpr std::string_view kLineEnds = "\r\n\x1A";

}  // namespace

LineReader::LineReader(platform::Stream file, size_t longest)
    : file_(std::move(file)),
      longest_(longest),
      capacity_(longest + kReadSize),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

std::optional<std::string_view> LineReader::next() {
  while (error_ == 0) {
    const std::string_view line = unread_.substr(0, longest_);
    const size_t feed = line.find('\n');
    if (feed == std::string_view::npos && line.size() < longest_ && !exhausted_) {
      refill();
      continue;
    }
    if (line.empty()) break;
    const size_t end = feed == std::string_view::npos ? line.size() : feed;
    unread_.remove_prefix(std::min(end + 1, line.size()));
    // The line feed, and the carriage return of a CR LF, are known to be line ends; only what comes before them is
    // looked at.
    std::string_view text = line.substr(0, end);
    if (feed != std::string_view::npos && text.ends_with('\r')) text.remove_suffix(1);
    return right_trimmed(text, kLineEnds);
  }
  return std::nullopt;
}

void LineReader::refill() {
  const size_t kept = unread_.size();
  vgs_memmove(buffer_.get(), unread_.data(), kept);
  const platform::Transfer read = file_.handle().read(buffer_.get() + kept, capacity_ - kept);
  unread_ = {buffer_.get(), kept + read.count};
  exhausted_ = read.count == 0;
  error_ = read.error;
}

}  // namespace dv
