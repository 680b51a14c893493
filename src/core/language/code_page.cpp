#include "core/language/code_page.h"

#include <algorithm>
#include <numeric>

namespace dv {
namespace {

using UpperHalf = std::array<int32_t, 128>;
constexpr int32_t kNo = kNoEquivalent;
constexpr int kPc8SectionSign = 21;
constexpr int kIsoSectionSign = 167;

// clang-format off
constexpr UpperHalf kPc8UpperHalf = {
     199,  252,  233,  226,  228,  224,  229,  231,  234,  235,  232,  239,  238,  236,  196,  197,  // 128
     201,  230,  198,  244,  246,  242,  251,  249,  255,  214,  220,  162,  163,  165,  -80, -102,  // 144
     225,  237,  243,  250,  241,  209,  170,  186,  191,  kNo,  172,  189,  188,  161,  171,  187,  // 160
     kNo,  kNo,  kNo,  166,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  -43,  // 176
     -43,  kNo,  kNo,  kNo,  -45,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  // 192
     kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  -43,  -43,  kNo,  kNo,  kNo,  kNo,  kNo,  // 208
     kNo,  223,  kNo,  kNo,  kNo,  kNo,  181,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  248,  kNo,  kNo,  // 224
     kNo,  177,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  176,  kNo,  183,  kNo, -110,  178,  kNo,  -32,  // 240
};

constexpr UpperHalf kIsoUpperHalf = {
     kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  // 128
     kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  // 144
     kNo,  173,  155,  156,  -15,  157,  179,   21,  -34,  -99,  166,  174,  170,   45,  -82,  -45,  // 160
     248,  241,  253,  -51,   39,  230,   20,  250,   44,  -49,  167,  175,  172,  171,  kNo,  168,  // 176
     -65,  -65,  -65,  -65,  142,  143,  146,  128,  -69,  144,  -69,  -69,  -73,  -73,  -73,  -73,  // 192
     -68,  165,  -79,  -79,  -79,  -79,  153, -120,  -79,  -85,  -85,  -85,  154,  -89, -112,  225,  // 208
     133,  160,  131,  -97,  132,  134,  145,  135,  138,  130,  136,  137,  141,  161,  140,  139,  // 224
    -235,  164,  149,  162,  147, -111,  148,  246,  237,  151,  163,  150,  129, -121, -112,  152,  // 240
};
// clang-format on

constexpr CodeTable above_ascii(const UpperHalf& upper_half) {
  CodeTable table{};
  std::iota(table.begin(), table.end(), 0);
  std::ranges::copy_backward(upper_half, table.end());
  return table;
}

constexpr CodePages start_tables() {
  CodePages pages{.pc8_to_iso = above_ascii(kPc8UpperHalf), .iso_to_pc8 = above_ascii(kIsoUpperHalf)};
  pages.pc8_to_iso[kPc8SectionSign] = kIsoSectionSign;
  for (int code = kFirstDrawCode; code <= kLastDrawCode; ++code) pages.draw_text[code] = code;
  return pages;
}

}  // namespace

constinit CodePages code_pages = start_tables();

int vgsCodePageConvert(std::span<char> text, int direction, int mode, char fill) {
  const CodeTable& table = direction == kIsoToPc8 ? code_pages.iso_to_pc8 : code_pages.pc8_to_iso;
  const bool strict = mode == kStrict || mode == kStrictKeepLines;
  int inexact = 0;
  for (char& c : text) {
    const auto code = static_cast<unsigned char>(c);
    const bool keeps_line = mode < 0 && code_pages.draw_text[code] != 0;
    const int32_t entry = keeps_line ? code_pages.draw_text[code] : table[code];
    if (entry >= 0) {
      c = static_cast<char>(entry);
    } else {
      c = strict || entry == kNoEquivalent ? fill : static_cast<char>(-entry);
      ++inexact;
    }
  }
  return inexact;
}

}  // namespace dv
