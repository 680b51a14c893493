// Packed texts. Tables store them, so the format is fixed to the bit:
//
//   EF EF method payload      method: 1 run-length, 2 run-length escaped, 3 LZW, 4 LZW escaped
//
// An escaped payload writes 00 as EF 01, 1A as EF 02 and EF as EF EF, and so can live in a text file.
// A run-length payload holds literal bytes and triples F4 count byte. lzw.h describes the other.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dv {

enum class PackMethod { run_length, lzw };

// Whether the text begins like a packed one.
bool is_packed(std::string_view text);

// __CHRZIP: the text itself when packing neither pays nor is needed to get the text back.
std::string pack_text(std::string_view text, PackMethod method = PackMethod::run_length, bool escape = false);

// What __CHRUZP makes of a text. A short packed text may stand for gigabytes, so its length is learnt first, from the
// packed bytes alone, and the caller makes room for exactly that much, where it can report a want of memory, before
// the text is written into it.
class Unpacking {
 public:
  // Damaged: LZW codes that no packer writes, for which __CHRUZP answers "".
  enum Outcome { plain, sound, damaged, unknown_method };

  // Borrows the text, which must outlive it.
  explicit Unpacking(std::string_view text);
  Unpacking(const Unpacking&) = delete;  // its payload may lie in itself
  Unpacking& operator=(const Unpacking&) = delete;

  Outcome outcome() const { return outcome_; }
  // Of what write() makes: of the text itself when it is plain.
  size_t length() const { return length_; }
  // Fills `text`, which is length() bytes long. Only when plain or sound.
  void write(std::span<char> text) const;

 private:
  std::string_view text_;
  std::string unescaped_;  // of an escaped payload
  std::string_view payload_;
  bool (*decode_)(std::string_view payload, std::span<char> text) = nullptr;
  Outcome outcome_ = plain;
  size_t length_ = 0;
};

// The most that the unpacking of a text or of a field's value may make: the longest text, and no more than an
// expression that a file brought may still build.
size_t unpacking_limit();

}  // namespace dv
