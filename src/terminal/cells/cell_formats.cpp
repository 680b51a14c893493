#include "terminal/cells/cell_formats.h"

namespace dv {
namespace {

constexpr int kByteBits = 8;
constexpr int kLargestSide = 256;
constexpr char kEscape = '\xE4';
constexpr std::string_view kEscaped{"\x00\xE4\x1A", 3};  // written as the escape and their position, from 1

template <typename Visit>
void for_each_place(int rows, int cols, Visit visit) {
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) visit(CellPos{row, col});
  }
}

void append_escaped(std::string& text, unsigned value) {
  const char byte = static_cast<char>(value);
  const std::size_t position = kEscaped.find(byte);
  if (position == kEscaped.npos) {
    text += byte;
  } else {
    text += {kEscape, static_cast<char>(position + 1)};
  }
}

std::string unescaped(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kEscape) {
      bytes += text[i];
    } else if (++i < text.size()) {
      const std::size_t position = static_cast<unsigned char>(text[i]) - 1U;
      bytes += position < kEscaped.size() ? kEscaped[position] : text[i];
    }
  }
  return bytes;
}

Cell take_byte(std::string_view& bytes) {
  const unsigned char byte = bytes.front();
  bytes.remove_prefix(1);
  return byte;
}

int dos_attribute(Cell cell, bool in_colour) {
  int attribute = 0;
  if (in_colour) {
    attribute = background_of(cell) << kDosBackgroundShift | foreground_of(cell);
  } else if (cell & kCellUnderline) {
    attribute = kDosBlink;
  }
  return attribute | (cell & kCellBold ? kDosBright : 0) | (cell & kCellBlink ? kDosBlink : 0);
}

}  // namespace

std::optional<std::string> Scr2Str(const CellWindow& window) {
  if (window.rows() > kLargestSide || window.cols() > kLargestSide) return std::nullopt;
  std::string text;
  if (window.whole().empty()) return text;
  append_escaped(text, window.rows() - 1);
  append_escaped(text, window.cols() - 1);
  for_each_place(window.rows(), window.cols(), [&](CellPos place) {
    for (int i = 0; i < kCellBytes; ++i) append_escaped(text, window.at(place) >> i * kByteBits);
  });
  return text;
}

std::optional<CellWindow> Str2Scr(std::string_view text) {
  const std::string decoded = unescaped(text);
  std::string_view bytes = decoded;
  if (bytes.size() < 2) return std::nullopt;
  const int rows = take_byte(bytes) + 1;
  const int cols = take_byte(bytes) + 1;
  if (std::ssize(bytes) < rows * cols * kCellBytes) return std::nullopt;
  CellWindow window(CellRect::at({}, rows, cols));
  for_each_place(rows, cols, [&](CellPos place) {
    Cell cell = 0;
    for (int i = 0; i < kCellBytes; ++i) cell |= take_byte(bytes) << i * kByteBits;
    window.put(place, cell);
  });
  return window;
}

std::string screen_image(const CellWindow& window) {
  std::string image;
  for_each_place(window.rows(), window.cols(), [&](CellPos place) {
    for (int i = kCellBytes - 1; i >= 0; --i) image += static_cast<char>(window.at(place) >> i * kByteBits);
  });
  return image;
}

std::size_t load_screen_image(CellWindow& window, std::string_view image) {
  std::string_view rest = image;
  for_each_place(window.rows(), window.cols(), [&](CellPos place) {
    if (rest.size() < kCellBytes) return;
    Cell cell = 0;
    for (int i = 0; i < kCellBytes; ++i) cell = cell << kByteBits | take_byte(rest);
    window.put(place, cell);
  });
  return image.size() - rest.size();
}

std::string dos_screen(const CellWindow& window, int rows, int cols, bool in_colour) {
  std::string text;
  for_each_place(rows, cols, [&](CellPos place) {
    const Cell cell = window.at(place);
    text += {static_cast<char>(byte_of(cell)), static_cast<char>(dos_attribute(cell, in_colour))};
  });
  return text;
}

}  // namespace dv
