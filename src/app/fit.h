// Values cut to what a table's field holds.
#pragma once

#include <cstddef>
#include <string_view>

namespace dv::app {

// The first `width` bytes, or fewer where the cut would split a UTF-8 sequence: then it falls before the sequence.
// Bytes that do not form one are cut at the width, so that text in another encoding is cut as it always was.
std::string_view cut_to(std::string_view text, size_t width);

}  // namespace dv::app
