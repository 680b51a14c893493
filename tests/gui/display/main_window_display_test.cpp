// The main window on a real display, as a user meets it.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "gui/support/display_session.h"
#include "support/files.h"

namespace dv {
namespace {

// A menu bar with a pull-down whose sub-menu holds an item with Ctrl+A; choosing it counts in the file "hits".
const std::vector<std::string> kMenuScript = {
    "@(hits := 0, bar := TOPBARNEW(), file := POPUPNEW(), recent := POPUPNEW())",
    "@recent:additem(MENUITEMNEW('&Deep', {|| hits := hits + 1, h := FCREATE('hits'), FWRITE(h, LTRIM(STR(hits))), "
    "FCLOSE(h)}, 1))",
    "@file:additem(MENUITEMNEW('&Recent', recent))",
    "@bar:additem(MENUITEMNEW('&File', file))",
    "@bar:display()",
};

// The part of the screen that is not the black root window.
QRect window_area(const QImage& shot) {
  QRect area;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      if ((shot.pixel(x, y) & 0xFFFFFF) != 0) area |= QRect(x, y, 1, 1);
    }
  }
  return area;
}

bool differ_in(const QImage& one, const QImage& other, const QRect& part) {
  for (int y = part.top(); y <= part.bottom(); ++y) {
    for (int x = part.left(); x <= part.right(); ++x) {
      if (one.pixel(x, y) != other.pixel(x, y)) return true;
    }
  }
  return false;
}

// Whether the strip holds pixels much darker than its first one: text.
bool holds_text(const QImage& shot, const QRect& strip) {
  const int ground = qGray(shot.pixel(strip.topLeft() + QPoint(strip.width() - 2, strip.height() / 2)));
  for (int y = strip.top(); y <= strip.bottom(); ++y) {
    for (int x = strip.left(); x <= strip.right(); ++x) {
      if (qGray(shot.pixel(x, y)) < ground - 100) return true;
    }
  }
  return false;
}

class MainWindowOnDisplay : public testing::Test {
 protected:
  void SetUp() override { DV_NEED_DISPLAY(display_); }

  test::VirtualDisplay display_;
};

// A loaded machine paints late, so the pictures are taken until they show what is asked, for a while.
template <class Test>
bool shows_within(Test shown, int timeout_ms) {
  constexpr int kStepMs = 300;
  for (int waited = 0; waited <= timeout_ms; waited += kStepMs) {
    if (shown()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
  }
  return false;
}

TEST_F(MainWindowOnDisplay, ShowsItsMenuBarAndAStatusBarWhoseClockMoves) {
  test::ScriptOnDisplay script(kMenuScript);
  ASSERT_TRUE(script.window_shown());
  ASSERT_EQ(script.results().size(), kMenuScript.size());
  constexpr int kBarRoom = 24;  // more than a bar of one line of text is high
  QImage first;
  QRect top, bottom;
  const bool painted = shows_within(
      [&] {
        first = script.screenshot();
        const QRect window = window_area(first);
        if (window.height() < 100) return false;
        top = QRect(window.left(), window.top(), window.width(), kBarRoom);
        bottom = QRect(window.left(), window.bottom() - kBarRoom, window.width(), kBarRoom);
        return holds_text(first, top) && holds_text(first, bottom);  // "File" and the time
      },
      30'000);
  ASSERT_TRUE(painted);
  EXPECT_TRUE(shows_within([&] { return differ_in(first, script.screenshot(), bottom); }, 30'000));
  script.finish();
}

// A framed MDI child takes the rows and columns asked: its title bar, the band of the frame's colour, is as wide as
// those columns and the frame's borders.
TEST_F(MainWindowOnDisplay, AnMdiChildTakesTheSizeAsked) {
  ::setenv("DV_TEST_MDI", "1", 1);
  test::ScriptOnDisplay script({"APPOBJECT():colsize", "MDIOPEN(2, 2, 20, 70)"});
  ::unsetenv("DV_TEST_MDI");
  ASSERT_TRUE(script.window_shown());
  const std::vector<std::string> results = script.results();
  ASSERT_EQ(results.size(), 2u);
  const int columns = 69 * std::stoi(results[0]);
  constexpr int kBorders = 40;  // more than the frame's two borders
  const auto title_bar = [](QRgb pixel) { return qBlue(pixel) > qRed(pixel) + 60; };
  QRect bar;
  EXPECT_TRUE(shows_within(
      [&] {
        const QImage shot = script.screenshot();
        bar = QRect();
        for (int y = 0; y < shot.height(); ++y) {
          for (int x = 0; x < shot.width(); ++x) {
            if (title_bar(shot.pixel(x, y))) bar |= QRect(x, y, 1, 1);
          }
        }
        return bar.width() >= columns && bar.width() <= columns + kBorders;
      },
      30'000))
      << "the title bar is " << bar.width() << " pixels wide for " << columns;
  script.finish();
}

TEST_F(MainWindowOnDisplay, AnAcceleratorInASubMenuChoosesItsItemOnce) {
  test::ScriptOnDisplay script(kMenuScript);
  ASSERT_TRUE(script.window_shown());
  ASSERT_EQ(script.results().size(), kMenuScript.size());
  // The main window is the first window of the program; its menus have windows of their own.
  ASSERT_TRUE(script.xdotool("search --onlyvisible --classname gui_script windowfocus --sync %1 key ctrl+a"));
  EXPECT_TRUE(shows_within([] { return test::file_exists("hits"); }, 30'000));
  // The key that ends the program comes after the accelerator's: a second, wrong call would come before the end.
  script.finish();
  EXPECT_EQ(test::file_exists("hits") ? test::read_file("hits") : "", "1");
}

// With no window manager to give it, the main window takes the focus itself, so that the menus answer the keyboard
// before any click; the pointer is away from the window, which would otherwise have its keys.
TEST_F(MainWindowOnDisplay, TheKeyboardReachesTheMenusWithoutAClick) {
  ASSERT_TRUE(std::system("xdotool mousemove 1020 760") == 0);
  test::ScriptOnDisplay script(kMenuScript);
  ASSERT_TRUE(script.window_mapped());
  ASSERT_EQ(script.results().size(), kMenuScript.size());
  EXPECT_TRUE(shows_within([&] { return script.has_focus(); }, 10'000));
  ASSERT_TRUE(script.xdotool("key ctrl+a"));
  EXPECT_TRUE(shows_within([] { return test::file_exists("hits"); }, 10'000));
  script.finish();
}

// A dialog that goes gives the keyboard back to the main window, where no window manager is there to do it.
TEST_F(MainWindowOnDisplay, TheKeyboardComesBackToTheMenusAfterADialog) {
  ASSERT_TRUE(std::system("xdotool mousemove 1020 760") == 0);
  std::vector<std::string> expressions = kMenuScript;
  expressions.push_back("ALERT('Seen')");
  test::ScriptOnDisplay script(expressions);
  ASSERT_TRUE(script.window_mapped());
  ASSERT_TRUE(script.dialog_shown());
  ASSERT_TRUE(script.xdotool("key Return"));
  ASSERT_EQ(script.results().size(), expressions.size());
  ASSERT_TRUE(script.xdotool("key ctrl+a"));
  EXPECT_TRUE(shows_within([] { return test::file_exists("hits"); }, 10'000));
  script.finish();
}

}  // namespace
}  // namespace dv
