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
    std::string_view line = unread_.substr(0, longest_);
    if (const size_t feed = line.find('\n'); feed != std::string_view::npos) {
      line = line.substr(0, feed + 1);
    } else if (line.size() < longest_ && !exhausted_) {
      refill();
      continue;
    }
    if (line.empty()) break;
    unread_.remove_prefix(line.size());
    return right_trimmed(line, kLineEnds);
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
