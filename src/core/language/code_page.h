// Conversion between the two 8-bit character sets: pc8 (code page 437) and iso (ISO 8859-1).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace dv {

// For each code: the target code, minus the code of an approximation, or kNoEquivalent.
using CodeTable = std::array<int32_t, 256>;
inline constexpr int32_t kNoEquivalent = -999;

// The line and box drawing characters of pc8.
inline constexpr int kFirstDrawCode = 179;
inline constexpr int kLastDrawCode = 218;

struct CodePages {
  CodeTable pc8_to_iso{};
  CodeTable iso_to_pc8{};
  CodeTable draw_text{};          // 0, or what to write for a line-drawing character
  bool draw_text_loaded = false;  // a table file had a draw-text section
  int lowest_draw_code = kFirstDrawCode;
  int highest_draw_code = kLastDrawCode;
};

// DV_SET("ansi2oem") replaces the tables.
extern CodePages code_pages;

enum CodePageDirection : int { kPc8ToIso = 0, kIsoToPc8 = 1 };

// A strict mode writes the fill character in place of an approximation. Any other positive number acts as
// kApproximate, any other negative one as kApproximateKeepLines.
enum CodePageMode : int { kApproximateKeepLines = -2, kStrictKeepLines = -1, kApproximate = 0, kStrict = 1 };

// Converts in place (a std::string will do) and answers how many characters had no exact equivalent.
int vgsCodePageConvert(std::span<char> text, int direction, int mode = kApproximate, char fill = '?');

}  // namespace dv
