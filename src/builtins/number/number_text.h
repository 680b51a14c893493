// Numbers as text: the C++ forms of STR, STRZERO and HEX2NUM.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dv {

// Rounded and right-aligned in at least `width` characters. A negative width is 10; negative decimals print six.
std::string rounded_text(double x, int width, int decimals = 0);

// STR(x, width, decimals): the same, but `width` asterisks when it does not fit.
std::string str_text(double x, int width, int decimals = 0);

// Turns the leading blanks of a number's text into zeros, behind its sign.
std::string zero_filled(std::string text);

// Up to eight hexadecimal digits after an optional "0x" or "#", with blanks around them.
std::optional<int32_t> parse_hex(std::string_view text);

}  // namespace dv
