#include <gtest/gtest.h>

#include "terminal/cells/cell_formats.h"

namespace dv {
namespace {

using namespace std::string_literals;

CellWindow window_of(int rows, int cols, std::string_view text, CellWindow::AtEnd at_end = CellWindow::AtEnd::stop) {
  CellWindow window(CellRect::at({}, rows, cols));
  for (char byte : text) window.add(byte, at_end);
  return window;
}

std::string text_of(const CellWindow& window) {
  std::string text;
  for (int row = 0; row < window.rows(); ++row) {
    if (row > 0) text += '|';
    for (int col = 0; col < window.cols(); ++col) text += byte_of(window.at({row, col}));
  }
  return text;
}

TEST(CellWindow, TypesWrapsAndScrolls) {
  EXPECT_EQ(text_of(window_of(2, 3, "abcdef")), "abc|def");
  EXPECT_EQ(text_of(window_of(2, 3, "abcdefg", CellWindow::AtEnd::scroll)), "def|g  ");
  EXPECT_EQ(text_of(window_of(2, 10, "abc\b\bX\n\ty\rz")), "aX        |z       y ");
}

TEST(CellWindow, ShiftsARegionAlone) {
  const struct {
    int up, left;
    const char* expected;
  } kCases[] = {{1, 0, "abc|dhi|g.."},
                {-1, 0, "abc|d..|gef"},
                {0, 1, "abc|df.|gi."},
                {0, -1, "abc|d.e|g.h"},
                {INT_MIN, 0, "abc|d..|g.."}};
  for (const auto& [up, left, expected] : kCases) {
    CellWindow window = window_of(3, 3, "abcdefghi");
    window.shift({1, 1, 2, 2}, up, left, '.');
    EXPECT_EQ(text_of(window), expected);
  }
}

TEST(CellWindow, FlushesOnlyWhatChanged) {
  CellWindow screen = window_of(1, 5, ""), window = window_of(1, 3, "abc");
  window.move_to({0, 1});
  window.flush_changes_to(screen);
  screen.put({0, 1}, '#');
  window.put({0, 2}, 'C');
  window.flush_changes_to(screen);
  EXPECT_EQ(text_of(screen), " #bC ");
}

TEST(CellFormats, ScreenStringsAndImagesHaveOppositeByteOrders) {
  CellWindow window = window_of(1, 1, "");
  window.put({}, 0x1A8000E4);
  const std::string text = "\xE4\x01\xE4\x01\xE4\x02\xE4\x01\x80\xE4\x03";
  EXPECT_EQ(Scr2Str(window), text);
  EXPECT_EQ(Str2Scr(text)->at({}), 0x1A8000E4U);
  EXPECT_EQ(screen_image(window), "\x1A\x80\x00\xE4"s);
  for (std::size_t length = 0; length < text.size(); ++length) EXPECT_FALSE(Str2Scr(text.substr(0, length))) << length;
}

TEST(CellFormats, AScreenStringHoldsAtMost256Columns) {
  EXPECT_EQ(Str2Scr(*Scr2Str(window_of(1, 256, "")))->cols(), 256);
  EXPECT_FALSE(Scr2Str(window_of(1, 257, "")));
}

}  // namespace
}  // namespace dv
