// One place of the character screen, and the geometry of such places.
#pragma once

#include <cstdint>

namespace dv {

// Bits 0-15: the character, a code page 437 byte. Bits 16-23: attributes. Bits 24-31: the colour pair.
// Screen strings and screen files store cells as they are, so this layout is a file format.
using Cell = std::uint32_t;

inline constexpr Cell kCellCharacter = 0x0000FFFF;
inline constexpr Cell kCellRightLine = 0x00010000;
inline constexpr Cell kCellLeftLine = 0x00020000;
inline constexpr Cell kCellAltCharset = 0x00040000;
inline constexpr Cell kCellInvisible = 0x00080000;
inline constexpr Cell kCellUnderline = 0x00100000;
inline constexpr Cell kCellReverse = 0x00200000;
inline constexpr Cell kCellBlink = 0x00400000;
inline constexpr Cell kCellBold = 0x00800000;
inline constexpr Cell kBlankCell = ' ';
inline constexpr int kCellBytes = sizeof(Cell);

// The colours are 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 white.
inline constexpr int kCellColours = 8;
inline constexpr int kCellBlack = 0;
inline constexpr int kCellWhite = 7;
inline constexpr int kCellPairShift = 24;

constexpr Cell colour_bits(int foreground, int background) {
  return static_cast<Cell>(foreground * kCellColours + background) << kCellPairShift;
}
constexpr int foreground_of(Cell cell) { return (cell >> kCellPairShift) / kCellColours % kCellColours; }
constexpr int background_of(Cell cell) { return (cell >> kCellPairShift) % kCellColours; }
constexpr unsigned char byte_of(Cell cell) { return static_cast<unsigned char>(cell); }

// The cell's character and lines, in other colours.
constexpr Cell recoloured(Cell cell, Cell attributes) {
  return (cell & (kCellCharacter | kCellRightLine | kCellLeftLine | kCellAltCharset | kCellUnderline)) | attributes;
}

struct CellPos {
  int row = 0;
  int col = 0;

  constexpr CellPos operator+(CellPos other) const { return {row + other.row, col + other.col}; }
  constexpr CellPos operator-(CellPos other) const { return {row - other.row, col - other.col}; }
  bool operator==(const CellPos&) const = default;
};

// All four edges belong to the rectangle.
struct CellRect {
  int top = 0;
  int left = 0;
  int bottom = -1;
  int right = -1;

  static constexpr CellRect at(CellPos origin, int rows, int cols) {
    return {origin.row, origin.col, origin.row + rows - 1, origin.col + cols - 1};
  }
  constexpr CellPos origin() const { return {top, left}; }
  constexpr int rows() const { return bottom - top + 1; }
  constexpr int cols() const { return right - left + 1; }
  constexpr bool empty() const { return bottom < top || right < left; }
  constexpr bool contains(CellPos place) const {
    return place.row >= top && place.row <= bottom && place.col >= left && place.col <= right;
  }
  constexpr bool contains(const CellRect& other) const {
    return contains(other.origin()) && contains(CellPos{other.bottom, other.right});
  }
  // The part that also lies in `other`.
  constexpr CellRect within(const CellRect& other) const {
    return {top > other.top ? top : other.top, left > other.left ? left : other.left,
            bottom < other.bottom ? bottom : other.bottom, right < other.right ? right : other.right};
  }
  bool operator==(const CellRect&) const = default;
};

}  // namespace dv
