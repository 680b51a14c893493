// The LZW payload of packed texts: codes of 9 to 12 bits, most significant bit first, completed to a byte with zeros.
// Codes below 256 are bytes; the others are dictionary entries. There is no clear code and no end code: both sides
// start the dictionary afresh when it is full, and derive the width from the count of codes so far.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dv {

std::string lzw_encode(std::string_view text);

// "" for damaged data. It stops once the text is longer than `most`, which a few codes make huge.
std::string lzw_decode(std::string_view payload, size_t most = SIZE_MAX);

}  // namespace dv
