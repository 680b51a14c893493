// What the drawing methods of the standard i/o object show on a real display: each figure in a colour of its own,
// found again in a screenshot where its rows and columns put it.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <thread>

#include "gui/support/display_session.h"

namespace dv::test {
namespace {

constexpr int kTolerance = 3;  // pixels of pen width and rounding

using ColourTest = bool (*)(QColor);
bool is_red(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
bool is_green(QColor c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; }
bool is_blue(QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; }
bool is_magenta(QColor c) { return c.red() > 200 && c.blue() > 200 && c.green() < 60; }
bool is_cyan(QColor c) { return c.green() > 200 && c.blue() > 200 && c.red() < 60; }
bool is_yellow(QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() < 60; }

QRect bounds_in(const QImage& image, QRect area, ColourTest test) {
  QRect found;
  area &= image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (test(image.pixelColor(x, y))) found |= QRect(x, y, 1, 1);
    }
  }
  return found;
}

void expect_near(const QRect& shown, const QRect& meant, const char* what) {
  ASSERT_FALSE(shown.isEmpty()) << what << " is not shown";
  EXPECT_NEAR(shown.left(), meant.left(), kTolerance) << what;
  EXPECT_NEAR(shown.top(), meant.top(), kTolerance) << what;
  EXPECT_NEAR(shown.right(), meant.right(), kTolerance) << what;
  EXPECT_NEAR(shown.bottom(), meant.bottom(), kTolerance) << what;
}

TEST(DrawingDisplay, EachFigureShowsWhereItsRowsAndColumnsPutIt) {
  const VirtualDisplay display;
  DV_NEED_DISPLAY(display);
  ScriptOnDisplay program(
      {"io:colsize", "io:rowsize", "SETCOLOR(\"N/W\")", "CLS", "io:drawline(2, 2, 2, 30, 3, \"#FF0000\")",
       "io:drawrectangle(4, 2, 8, 20, \"#00FF00/#00FF00\")", "io:drawellipse(4, 30, 8, 50, \"#0000FF/#0000FF\")",
       "io:drawcircle(14, 10, 3, \"#FF00FF/#FF00FF\")",
       "io:drawarcpie(12, 30, 18, 50, {0, 90, .T., \"#00FFFF/#00FFFF\"})",
       "io:drawpolygon({{12, 60}, {18, 60}, {18, 75}}, .F., 1, \"#FFFF00/#FFFF00\")",
       "c := SCREEN2CHR(SAVESCREEN(4, 2, 8, 20))", "io:dispimage(20, 40, , , SUBSTR(c, 59), , , , , .T.)"});
  ASSERT_TRUE(program.window_shown()) << program.finish().err;
  program.xdotool("windowsize --sync %w 900 650");
  const std::vector<std::string> results = program.results();
  ASSERT_EQ(results.size(), 12u);
  EXPECT_EQ(results[11], ".T.") << "the picture was not read";
  const int cw = std::stoi(results[0]), rh = std::stoi(results[1]);
  QImage shot;
  QRect green;
  for (int tries = 0; tries < 50 && green.isEmpty(); ++tries) {  // the window is painted when the program waits
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    shot = program.screenshot();
    green = bounds_in(shot, shot.rect(), is_green);
  }
  ASSERT_FALSE(shot.isNull());
  // The rectangle's top left corner is row 4, column 2: the screen's origin lies 2 columns and 4 rows before it.
  const QRect rectangle = bounds_in(shot, QRect(green.topLeft(), QSize(30 * cw, 8 * rh)), is_green);
  const QPoint origin = rectangle.topLeft() - QPoint(2 * cw, 4 * rh);
  const auto cells = [&](int top, int left, int bottom, int right) {
    return QRect(origin + QPoint(left * cw, top * rh), origin + QPoint(right * cw, bottom * rh));
  };
  const auto shown = [&](QRect meant, ColourTest test) {
    return bounds_in(shot, meant.adjusted(-2 * cw, -rh, 2 * cw, rh), test);
  };
  expect_near(rectangle, cells(4, 2, 8, 20), "the rectangle");
  expect_near(shown(cells(2, 2, 2, 30), is_red), cells(2, 2, 2, 30).adjusted(-1, -1, 1, 1), "the line");
  expect_near(shown(cells(4, 30, 8, 50), is_blue), cells(4, 30, 8, 50), "the ellipse");
  const QPoint centre = cells(14, 10, 14, 10).topLeft();
  expect_near(shown(cells(11, 7, 17, 13), is_magenta),
              QRect(centre - QPoint(3 * cw, 3 * cw), centre + QPoint(3 * cw, 3 * cw)), "the circle");
  expect_near(shown(cells(12, 30, 18, 50), is_cyan), cells(12, 40, 15, 50), "the pie's quarter");
  expect_near(shown(cells(12, 60, 18, 75), is_yellow), cells(12, 60, 18, 75), "the triangle");
  // The picture is the copy of the rectangle's cells, which the rectangle fills but for its last row and column.
  expect_near(bounds_in(shot, cells(19, 38, 26, 70), is_green), cells(20, 40, 24, 58), "the picture");
  program.finish();
}

}  // namespace
}  // namespace dv::test
