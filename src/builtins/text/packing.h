// Packed texts. Tables store them, so the format is fixed to the bit:
//
//   EF EF method payload      method: 1 run-length, 2 run-length escaped, 3 LZW, 4 LZW escaped
//
// An escaped payload writes 00 as EF 01, 1A as EF 02 and EF as EF EF, and so can live in a text file.
// A run-length payload holds literal bytes and triples F4 count byte. lzw.h describes the other.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dv {

enum class PackMethod { run_length, lzw };

// Whether the text begins like a packed one.
bool is_packed(std::string_view text);

// __CHRZIP: the text itself when packing neither pays nor is needed to get the text back.
std::string pack_text(std::string_view text, PackMethod method = PackMethod::run_length, bool escape = false);

// What __CHRUZP makes of a text: the text itself when it is not packed, and "" when its LZW data is damaged. A short
// packed text may stand for gigabytes, so its length is learnt first, and a text longer than `most` is not made.
struct Unpacked {
  enum Outcome { done, unknown_method, too_long };
  Outcome outcome = done;
  std::string text;   // when done
  size_t length = 0;  // of the text, made or not
};
Unpacked unpack_text(std::string_view text, size_t most = SIZE_MAX);

// The most that the unpacking of a text or of a field's value may make: the longest text, and no more than an
// expression that a file brought may still build.
size_t unpacking_limit();

}  // namespace dv
