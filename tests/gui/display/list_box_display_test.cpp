// The GUI list box classes on a real display: the widgets keep the items, the current item and the pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <sstream>
#include <thread>

#include "gui/support/display_session.h"
#include "support/files.h"

namespace dv {
namespace {

// A list box of three texts and a picture item, then a drop-down list; each answer reads the widgets back.
const std::vector<std::string> kBoxes = {
    "@(b := _GLISTBOXN(1, 1, 8, 20), AEVAL({'one', 'two', 'three'}, {|t| b:additem(t)}), "
    "b:additem('dot.png', 4, , .T., .T.), b:display(), b:itemsvisib > 0)",
    "@(b:select(3), b:curritemno)",
    "@(b:setitem(2, {'deux'}), b:display(), b:getitem(2)[1])",
    "b:topitem",
    "@(b:delitem(4), b:display(), b:itemcount)",
    "@(n := 1E308 * 10 - 1E308 * 10, {b:deleteitem(n), b:delitem(n):itemcount, b:curritemno})",
    "@(c := _GCOMBOBOX(10, 1, 18, 20), AEVAL({'Red', '&Green', 'Blue'}, {|t| c:additem(t)}), c:select(2), "
    "c:display(), c:curritemno)",
    "@(c:open(), c:isopen)",
    "@(c:close(), INKEY(0.5), c:isopen)",
    "@(c := NIL, b := NIL, .T.)",
};

class ListBoxOnDisplay : public testing::Test {
 protected:
  void SetUp() override { DV_NEED_DISPLAY(display_); }

  test::VirtualDisplay display_;
};

TEST_F(ListBoxOnDisplay, ListAndDropDownBoxesKeepTheirItemsAndCurrentItem) {
  test::ScriptOnDisplay script(kBoxes);
  ASSERT_TRUE(script.window_shown());
  const std::vector<std::string> results = script.results();
  ASSERT_EQ(results.size(), kBoxes.size());
  EXPECT_EQ(results[0], ".T.");
  EXPECT_EQ(results[1], "3");
  EXPECT_EQ(results[2], "\"deux\"");
  EXPECT_EQ(results[3], "1");
  EXPECT_EQ(results[4], "3");
  EXPECT_EQ(results[5], "{.F., 3, 3}") << "NaN names no item";
  EXPECT_EQ(results[6], "2");
  EXPECT_EQ(results[7], ".T.");
  EXPECT_EQ(results[8], ".F.");
  EXPECT_EQ(results[9], ".T.");
  script.finish();
}

// The white below the items of a list box. The lines of the frames and bars are too thin to count.
QRect white_area(const QImage& shot) {
  constexpr int kBlock = 4;
  const auto white = [&shot](int x, int y) { return (shot.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; };
  QRect area;
  for (int y = 0; y + kBlock < shot.height(); ++y) {
    for (int x = 0; x + kBlock < shot.width(); ++x) {
      if (white(x, y) && white(x + kBlock, y) && white(x, y + kBlock) && white(x + kBlock, y + kBlock)) {
        area |= QRect(x, y, kBlock + 1, kBlock + 1);
      }
    }
  }
  return area;
}

// The lowest row of the strip that holds a pixel other than the window's ground; -1 for none.
int lowest_drawn(const QImage& shot, const QRect& strip, QRgb ground) {
  for (int y = strip.bottom(); y >= strip.top(); --y) {
    for (int x = strip.left(); x <= strip.right(); ++x) {
      if (shot.pixel(x, y) != ground) return y;
    }
  }
  return -1;
}

// A drop-down list over rows 2 to 10, beside a list box of one item over the same rows, whose white ends where the
// rows do: closed, the drop-down list is one row high; open, its list takes the rest of the rectangle.
TEST_F(ListBoxOnDisplay, ADropDownListIsOneRowHighUntilItOpens) {
  constexpr int kRows = 9;
  test::ScriptOnDisplay script({"APPOBJECT():rowsize",
                                "@(c := _GCOMBOBOX(2, 2, 10, 20), AEVAL({'Red', 'Green', 'Blue'}, {|t| c:additem(t)}), "
                                "c:select(1), c:display(), .T.)",
                                "@(l := _GLISTBOXN(2, 30, 10, 48), l:additem('x'), l:display(), .T.)"});
  ASSERT_TRUE(script.window_shown());
  const std::vector<std::string> results = script.results();
  ASSERT_EQ(results.size(), 3u);
  const int row = std::stoi(results[0]);
  QImage shot;
  QRect white;
  for (int tries = 0; tries < 100 && white.height() < (kRows - 2) * row; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    shot = script.screenshot();
    white = white_area(shot);
  }
  ASSERT_GE(white.height(), (kRows - 2) * row) << "the list box did not show";
  const int top = white.bottom() + 1 - kRows * row;
  const QRgb ground = shot.pixel(white.right() + 10, white.center().y());
  const QRect beside(2, top, white.left() - 12, kRows * row);
  EXPECT_LT(lowest_drawn(shot, beside, ground), top + row);

  ASSERT_TRUE(script.xdotool("mousemove 40 " + std::to_string(top + row / 2) + " click 1"));
  ASSERT_TRUE(script.dialog_shown());
  const QRect list = script.dialog_rect();
  EXPECT_NEAR(list.top(), top + row, 2);
  EXPECT_NEAR(list.bottom(), white.bottom(), 2);
  script.xdotool("key Escape");
  script.finish();
}

// A click opens the drop-down list and a click on its second item chooses it: the members answer that item, and the
// box draws it again when it is displayed anew.
TEST_F(ListBoxOnDisplay, AnItemClickedInTheDropDownListIsTheBoxsCurrentOne) {
  constexpr int kProbeX = 400, kProbeY = 300;  // where the first click lands, in display pixels
  test::ScriptOnDisplay script({
      "@(c := _GCOMBOBOX(2, 2, 10, 20), AEVAL({'Red', 'Green', 'Blue'}, {|t| c:additem(t)}), c:select(1), "
      "c:display(), .T.)",
      "@(INKEY(0, 255), h := FCREATE('probe'), FWRITE(h, LTRIM(STR(MCOLCLICK(.T.))) + ' ' + "
      "LTRIM(STR(MROWCLICK(.T.))) + ' ' + LTRIM(STR(APPOBJECT():col2pixel(2))) + ' ' + "
      "LTRIM(STR(APPOBJECT():row2pixel(2))) + ' ' + LTRIM(STR(APPOBJECT():rowsize))), FCLOSE(h))",
      "@(__KEYBOARD(), INKEY(0, 128))",
      "{c:curritemno, c:textvalue}",
      "@(c:display(), {c:curritemno, c:textvalue})",
  });
  ASSERT_TRUE(script.window_shown());
  ASSERT_TRUE(script.xdotool("mousemove " + std::to_string(kProbeX) + " " + std::to_string(kProbeY) + " click 1"));
  ASSERT_TRUE(script.file_written("probe"));
  std::istringstream probe(test::read_file("probe"));
  int click_x = 0, click_y = 0, left = 0, top = 0, row = 0;
  probe >> click_x >> click_y >> left >> top >> row;
  const int x = kProbeX - click_x + left + 20, y = kProbeY - click_y + top + row / 2;
  ASSERT_TRUE(script.xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"));
  ASSERT_TRUE(script.dialog_shown());
  const QRect list = script.dialog_rect();
  const int green = list.top() + row + row / 2;
  ASSERT_TRUE(script.xdotool("mousemove " + std::to_string(x) + " " + std::to_string(green)));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(script.xdotool("click 1"));
  ASSERT_TRUE(script.xdotool("windowfocus --sync %w"));
  ASSERT_TRUE(script.xdotool("key --window %w x"));
  const std::vector<std::string> results = script.results();
  ASSERT_EQ(results.size(), 5u);
  EXPECT_EQ(results[3], R"({2, "Green"})");
  EXPECT_EQ(results[4], R"({2, "Green"})");
  script.finish();
}

}  // namespace
}  // namespace dv
