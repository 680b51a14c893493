// The LZW payload of packed texts: codes of 9 to 12 bits, most significant bit first, completed to a byte with zeros.
// Codes below 256 are bytes; the others are dictionary entries. There is no clear code and no end code: both sides
// start the dictionary afresh when it is full, and derive the width from the count of codes so far.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dv {

std::string lzw_encode(std::string_view text);

// The length of the text that the payload holds, from its codes alone: a few codes stand for gigabytes, so this is
// known before any of it is made. Nothing for damaged data.
std::optional<size_t> lzw_decoded_length(std::string_view payload);

// Writes the text of a payload into `text`, which the caller has made as long as lzw_decoded_length() answered, so
// that the text needs no more memory than its own. False, with `text` partly written, when the payload is damaged or
// holds another length.
bool lzw_decode(std::string_view payload, std::span<char> text);

}  // namespace dv
