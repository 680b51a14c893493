// The LZW payload of packed texts: codes of 9 to 12 bits, most significant bit first, completed to a byte with zeros.
// Codes below 256 are bytes; the others are dictionary entries. There is no clear code and no end code: both sides
// start the dictionary afresh when it is full, and derive the width from the count of codes so far.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dv {

std::string lzw_encode(std::string_view text);

// The length of the text that the payload holds, from its codes alone: a few codes stand for gigabytes, so this is
// known before any of it is made. 0 for damaged data.
size_t lzw_decoded_length(std::string_view payload);

// "" for damaged data.
std::string lzw_decode(std::string_view payload);

}  // namespace dv
