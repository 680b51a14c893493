// ACHOICE in GUI mode on a real display, chosen by keys and by a click.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <sstream>
#include <thread>

#include "gui/support/display_session.h"
#include "support/files.h"

namespace dv {
namespace {

constexpr int kProbeX = 300, kProbeY = 300;  // where the first click lands, in screen pixels

// A hundred items; a first click tells where the screen's pixels are, then three choices.
const std::vector<std::string> kChoices = {
    "@(items := {}, AEVAL(ARRAY(100), {|x, i| AADD(items, 'Item ' + LTRIM(STR(i)))}), LEN(items))",
    "@(INKEY(0, 255), h := FCREATE('probe'), FWRITE(h, LTRIM(STR(MCOLCLICK(.T.))) + ' ' + "
    "LTRIM(STR(MROWCLICK(.T.))) + ' ' + LTRIM(STR(APPOBJECT():col2pixel(15))) + ' ' + "
    "LTRIM(STR(APPOBJECT():row2pixel(1)))), FCLOSE(h))",
    "ACHOICE(1, 1, 10, 20, items)",
    "ACHOICE(1, 1, 10, 20, items)",
    "ACHOICE(1, 1, 10, 20, items)",
};

bool wait_for(const char* file) {
  for (int i = 0; i < 100 && !test::file_exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return test::file_exists(file);
}

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(800)); }

// The current item stands in the enhanced colours, dark against the light items; the toolkit's own highlight is a
// colour, when no colours are set.
bool is_highlight(QRgb pixel) { return qGray(pixel) < 80 || qBlue(pixel) > qRed(pixel) + 40; }

// The band of the current item on a column of the shot, from the top of the list down: its top and height.
std::pair<int, int> highlighted_band(const QImage& shot, int x, int top) {
  int y = top;
  while (y < shot.height() && !is_highlight(shot.pixel(x, y))) ++y;
  const int first = y;
  while (y < shot.height() && is_highlight(shot.pixel(x, y))) ++y;
  return {first, y - first};
}

class AchoiceOnDisplay : public testing::Test {
 protected:
  void SetUp() override {
    if (!display_.ready()) GTEST_SKIP() << "Xvfb did not start";
  }

  test::VirtualDisplay display_;
};

TEST_F(AchoiceOnDisplay, OverAHundredItemsChoosesByKeysAndByAClick) {
  test::ScriptOnDisplay script(kChoices);
  ASSERT_TRUE(script.window_shown());
  settle();
  ASSERT_TRUE(script.xdotool("mousemove " + std::to_string(kProbeX) + " " + std::to_string(kProbeY) + " click 1"));
  ASSERT_TRUE(wait_for("probe"));
  std::istringstream probe(test::read_file("probe"));
  int click_x = 0, click_y = 0, item_x = 0, list_top = 0;
  probe >> click_x >> click_y >> item_x >> list_top;
  const int origin_x = kProbeX - click_x, origin_y = kProbeY - click_y;  // the screen's pixel 0 on the display

  settle();
  ASSERT_TRUE(script.xdotool("key --window %w Down Down Return"));
  settle();
  ASSERT_TRUE(script.xdotool("key --window %w End Up Return"));
  settle();
  const QImage shot = script.screenshot();
  ASSERT_FALSE(shot.isNull());
  const auto [band_top, band_height] = highlighted_band(shot, origin_x + item_x, origin_y + list_top);
  ASSERT_GT(band_height, 4) << "the current item is not highlighted";
  const int fifth = band_top + 4 * band_height + band_height / 2;
  ASSERT_TRUE(
      script.xdotool("mousemove " + std::to_string(origin_x + item_x) + " " + std::to_string(fifth) + " click 1"));
  const std::vector<std::string> results = script.results();
  ASSERT_EQ(results.size(), kChoices.size());
  EXPECT_EQ(results[2], "3");
  EXPECT_EQ(results[3], "99");
  EXPECT_EQ(results[4], "5");
  script.finish();
}

}  // namespace
}  // namespace dv
