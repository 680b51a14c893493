// ACHOICE in GUI mode on a real display, chosen by keys and by a click.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <sstream>
#include <thread>
#include <tuple>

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
    "FCLOSE(FCREATE('second'))",
    "ACHOICE(1, 1, 10, 20, items)",
    "FCLOSE(FCREATE('third'))",
    "ACHOICE(1, 1, 10, 20, items)",
};

// Polls for what the program has taken or shown, for a generous while.
template <class Done>
bool soon(Done done) {
  constexpr int kStepMs = 100, kMostMs = 30'000;
  for (int waited = 0; waited < kMostMs && !done(); waited += kStepMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
  return done();
}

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
  void SetUp() override { DV_NEED_DISPLAY(display_); }

  test::VirtualDisplay display_;
};

TEST_F(AchoiceOnDisplay, OverAHundredItemsChoosesByKeysAndByAClick) {
  test::ScriptOnDisplay script(kChoices);
  ASSERT_TRUE(script.window_shown());
  ASSERT_TRUE(script.xdotool("mousemove " + std::to_string(kProbeX) + " " + std::to_string(kProbeY) + " click 1"));
  ASSERT_TRUE(soon([] { return test::file_exists("probe"); }));
  std::istringstream probe(test::read_file("probe"));
  int click_x = 0, click_y = 0, item_x = 0, list_top = 0;
  probe >> click_x >> click_y >> item_x >> list_top;
  const int origin_x = kProbeX - click_x, origin_y = kProbeY - click_y;  // the screen's pixel 0 on the display

  // An ACHOICE empties the type-ahead when it starts, so each list's keys are typed once it shows its first item
  // current, at the top.
  int band_top = 0, band_height = 0;
  const auto shows_first_item_current = [&] {
    return soon([&] {
      const QImage shot = script.screenshot();
      if (shot.isNull()) return false;
      std::tie(band_top, band_height) = highlighted_band(shot, origin_x + item_x, origin_y + list_top);
      return band_height > 4 && band_top < origin_y + list_top + band_height;
    });
  };
  ASSERT_TRUE(shows_first_item_current()) << "the first list's current item is not highlighted";
  ASSERT_TRUE(script.xdotool("key --window %w Down Down Return"));
  ASSERT_TRUE(soon([] { return test::file_exists("second"); }));
  ASSERT_TRUE(shows_first_item_current()) << "the second list's current item is not highlighted";
  ASSERT_TRUE(script.xdotool("key --window %w End Up Return"));
  ASSERT_TRUE(soon([] { return test::file_exists("third"); }));
  ASSERT_TRUE(shows_first_item_current()) << "the third list's current item is not highlighted";
  const int fifth = band_top + 4 * band_height + band_height / 2;
  ASSERT_TRUE(
      script.xdotool("mousemove " + std::to_string(origin_x + item_x) + " " + std::to_string(fifth) + " click 1"));
  const std::vector<std::string> results = script.results();
  ASSERT_EQ(results.size(), kChoices.size());
  EXPECT_EQ(results[2], "3");
  EXPECT_EQ(results[4], "99");
  EXPECT_EQ(results[6], "5");
  script.finish();
}

}  // namespace
}  // namespace dv
