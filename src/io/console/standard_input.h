// Reading standard input without the standard i/o object. Nothing is read ahead, so each reader leaves the rest to
// the next. A break that comes during a wait is served.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace dv {

constexpr size_t kInputLineSize = 4096;

// Up to the next line feed, but no more than `most` bytes; without the line end. None at the end of the input.
std::optional<std::string> read_input_line(size_t most = kInputLineSize);

// One key as soon as it is pressed, without echo. None at the end of the input and when the time is up; a negative
// time is no limit.
std::optional<unsigned char> read_input_key(int timeout_ms);

}  // namespace dv
