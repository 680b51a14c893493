#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/stream.h"

namespace dv {

// Reads a text file line by line, in large pieces and without copying a line.
class LineReader {
 public:
  // A line of more than `longest` bytes, its end included, goes on as the next line.
  LineReader(platform::Stream file, size_t longest);

  // Without any carriage returns, line feeds and end-of-file bytes at its end. The view is good until the next call.
  // None at the end of the file, and from a read error on.
  std::optional<std::string_view> next();

  int error() const { return error_; }  // of the system; 0 while there is none

 private:
  void refill();

  platform::Stream file_;
  size_t longest_;
  size_t capacity_;
  std::unique_ptr<char[]> buffer_;  // only what a read filled is looked at, so it is never cleared
  std::string_view unread_;
  bool exhausted_ = false;
  int error_ = 0;
};

}  // namespace dv
