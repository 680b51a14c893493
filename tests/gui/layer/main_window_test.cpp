#include "gui/support/main_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <algorithm>
#include <string>
#include <vector>

#include "gui/layer/flat/application.h"
#include "gui/layer/flat/fonts.h"
#include "gui/layer/flat/screen.h"
#include "gui/layer/main_window/captions.h"
#include "gui/layer/main_window/user_window.h"
#include "gui/layer/screen/screen.h"

namespace dv {
namespace {

using test::kMdiRecord;
using test::kSdiRecord;
using test::MainWindowTest;

TEST_F(MainWindowTest, AnSdiWindowStartsWithItsCentralScreenCurrent) {
  build(kSdiRecord);
  EXPECT_EQ(DVGUICurrentWindowId(), 1);
  EXPECT_EQ(DVGUIMaxWindowId(), 1);
  EXPECT_EQ(window()->centralScreen(), window()->screen(1));
  EXPECT_FALSE(caption_of(window()).contains(kSelectionMark));
}

TEST_F(MainWindowTest, AFlagCountsOnlyWhenItIsOne) {
  build({.mdi = 2, .menuBar = 1});
  EXPECT_TRUE(window()->centralScreen());
  EXPECT_FALSE(window()->userWindow());
  EXPECT_EQ(DVGUIStatusBarAddBox(0, 10, 1, 0), -1);
}

TEST_F(MainWindowTest, ANewScreenTakesTheLowestFreeId) {
  build(kSdiRecord);
  EXPECT_EQ(DVGUICreateWindow("two", kTopLevelWindow), 2);
  EXPECT_EQ(DVGUICreateWindow("three", kTopLevelWindow), 3);
  EXPECT_EQ(DVGUICreateWindow("", kMdiWindow), -1);  // no MDI area
  ASSERT_TRUE(DVGUICloseWindow(2));
  EXPECT_EQ(DVGUIMaxWindowId(), 3);
  EXPECT_EQ(DVGUICreateWindow("again", kTopLevelWindow), 2);  // free at once, before the pump deletes the old one
  EXPECT_EQ(DVGUICreateWindow(nullptr, kTopLevelWindow), 4);
  EXPECT_EQ(DVGUISetUserWindowCaption(4, nullptr), std::string("Window #4"));
}

TEST_F(MainWindowTest, TheSelectionMarksTheCaptionOfTheCurrentScreen) {
  build(kSdiRecord);
  DVGUIApplicWindowCaption("Main");
  DVGUICreateWindow("two", kTopLevelWindow);
  DVGUICreateWindow("three", kTopLevelWindow);
  ASSERT_TRUE(DVGUISelectWindow(2));
  EXPECT_EQ(caption_of(window()->screen(2)), "[*] - two");
  EXPECT_EQ(DVGUISetUserWindowCaption(2, nullptr), std::string("two"));
  ASSERT_TRUE(DVGUISelectWindow(3));
  EXPECT_EQ(caption_of(window()->screen(2)), "two");
  EXPECT_EQ(caption_of(window()->screen(3)), "[*] - three");
  ASSERT_TRUE(DVGUISelectWindow(1));
  EXPECT_EQ(caption_of(window()), "[*] - Main");  // the main window holds screen 1's mark
  EXPECT_FALSE(DVGUISelectWindow(9));
  EXPECT_EQ(DVGUICurrentWindowId(), 1);
  ASSERT_TRUE(DVGUISelectWindow(-1));
  EXPECT_EQ(DVGUICurrentWindowId(), -1);
  EXPECT_EQ(caption_of(window()), "Main");
}

TEST_F(MainWindowTest, ACaptionKeepsWhatTheToolkitWouldTakeForItsMark) {
  build(kSdiRecord);
  DVGUICreateWindow("two", kTopLevelWindow);
  DVGUISetUserWindowCaption(2, "a [*] b");
  EXPECT_EQ(DVGUISetUserWindowCaption(2, nullptr), std::string("a [*] b"));
  EXPECT_EQ(window()->screen(2)->windowTitle(), "a [*][*] b");
}

TEST_F(MainWindowTest, ClosingTheCurrentScreenSelectsTheNextAndThePumpDeletesIt) {
  build(kSdiRecord);
  DVGUICreateWindow("two", kTopLevelWindow);
  DVGUICreateWindow("three", kTopLevelWindow);
  DVGUISelectWindow(3);
  const QPointer<DvGuiScreen> third = window()->screen(3);
  const QPointer<DvGuiScreen> second = window()->screen(2);
  const WidgetHandle label = DVGUICreateLabel(2, "kept", 0, 0, 30, 10, nullptr);
  ASSERT_NE(label, 0);
  ASSERT_TRUE(DVGUICloseWindow(3));
  EXPECT_EQ(DVGUICurrentWindowId(), 1);  // after the highest comes the lowest
  ASSERT_TRUE(DVGUICloseWindow(2));
  EXPECT_EQ(window()->tryDeleteClossedScreens(), 1);
  EXPECT_TRUE(third.isNull());
  EXPECT_FALSE(second.isNull());  // it still holds a widget
  ASSERT_TRUE(DVGUIDeleteWidget(label));
  pump();
  EXPECT_TRUE(second.isNull());
  EXPECT_FALSE(DVGUIDeleteWidget(label));
}

TEST_F(MainWindowTest, UnknownIdsGiveTheFailureValues) {
  build(kSdiRecord);
  EXPECT_EQ(DVGUIUserWindowWidth(7), 0);
  EXPECT_EQ(DVGUIWindowHScrollBarMode(7), -1);
  EXPECT_EQ(DVGUISetUserWindowCaption(7, "x"), std::string());
  EXPECT_FALSE(DVGUIFocusWindow(7));
  EXPECT_FALSE(DVGUIRaiseWindow(7));
  EXPECT_EQ(DVGUICreateWidget(kPushButton, 7, "b", 0, 0, 10, 10, 1, nullptr, nullptr), 0);
}

TEST_F(MainWindowTest, ScrollBarModesOfTheRecordTurnIntoThoseOfTheScreens) {
  build(kSdiRecord);
  ASSERT_TRUE(DVGUISetWindowHScrollBarMode(0, flat_scroll_mode(kRecordScrollOff)));
  EXPECT_EQ(DVGUIWindowHScrollBarMode(1), kFlatScrollOff);
  ASSERT_TRUE(DVGUISetWindowVScrollBarMode(1, flat_scroll_mode(kRecordScrollOn)));
  EXPECT_EQ(DVGUIWindowVScrollBarMode(0), kFlatScrollOn);
}

// The window's own font counts with a size, and the least and largest sizes with a width. The windows are not shown,
// so that their layouts have set no least size of their own yet.
TEST(MainWindowRecord, GivesTheWindowItsFontAndItsLeastAndLargestSize) {
  DvGuiFontStru sized{.name = "Courier", .size = 17}, unsized{.name = "Courier"};
  const DvGuiAppWinParam with_all{
      .menuBar = 1, .minWidth = 300, .minHeight = 200, .maxWidth = 900, .maxHeight = 700, .appFont = &sized};
  const DvGuiMainWindow given(&with_all);
  EXPECT_EQ(given.font().pointSize(), 17);
  EXPECT_EQ(given.minimumSize(), QSize(300, 200));
  EXPECT_EQ(given.maximumSize(), QSize(900, 700));
  const DvGuiAppWinParam without_widths{.menuBar = 1, .minHeight = 200, .maxHeight = 700, .appFont = &unsized};
  const DvGuiMainWindow left(&without_widths);
  EXPECT_FALSE(left.testAttribute(Qt::WA_SetFont));
  EXPECT_EQ(left.minimumSize(), QSize(0, 0));
  EXPECT_EQ(left.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST_F(MainWindowTest, TheFirstMdiScreenFillsTheAreaAndLaterOnesAreFramed) {
  build(kMdiRecord);
  DvGuiScreen* first = window()->screen(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(DVGUISetUserWindowCaption(1, nullptr), std::string("Window #1"));
  EXPECT_TRUE(first->mdiFill_);
  EXPECT_EQ(first->size(), window()->userWindow()->viewport()->size());
  DVGUIResizeApplicWindow(640, 480, 0);
  pump();
  EXPECT_EQ(first->size(), window()->userWindow()->viewport()->size());
  ASSERT_EQ(DVGUICreateWindow("second", kMdiWindow), 2);
  DvGuiScreen* second = window()->screen(2);
  EXPECT_FALSE(second->mdiFill_);
  EXPECT_TRUE(mdi_frame(second)->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window()->screenMenu());
}

// A framed screen takes the size asked, and its frame that size and its borders.
TEST_F(MainWindowTest, AFramedMdiScreenTakesTheSizeAsked) {
  build(kMdiRecord);
  DVGUIResizeApplicWindow(900, 700, 0);
  ASSERT_EQ(DVGUICreateWindow("second", kMdiWindow), 2);
  DvGuiScreen* second = window()->screen(2);
  pump();
  ASSERT_TRUE(DVGUIResizeUserWindow(2, 560, 360));
  pump();
  EXPECT_EQ(second->size(), QSize(560, 360));
  EXPECT_EQ(mdi_frame(second)->size(), QSize(560, 360).grownBy(mdi_frame(second)->contentsMargins()));
}

// A canvas that grows past the screen brings the scroll bars at once, without a resize of the screen.
TEST_F(MainWindowTest, ScrollBarsComeWhenTheCanvasOutgrowsTheScreen) {
  build(kSdiRecord);
  DVGUIResizeApplicWindow(400, 300, 1);
  pump();
  DvGuiScreen* screen = window()->screen(1);
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->horizontalScrollBar()->isVisible());
  screen->setImageSize(2000, 1500);
  pump();
  EXPECT_TRUE(screen->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(screen->verticalScrollBar()->isVisible());
  EXPECT_GT(screen->verticalScrollBar()->maximum(), 0);
}

// A screen sized for its canvas shows all of it without scroll bars, also once a smaller size had brought them.
TEST_F(MainWindowTest, AScreenSizedForItsCanvasShowsItWhole) {
  build(kMdiRecord);
  DVGUIResizeApplicWindow(900, 700, 0);
  ASSERT_EQ(DVGUICreateWindow("second", kMdiWindow), 2);
  DvGuiScreen* second = window()->screen(2);
  window()->show();
  second->show();
  const QSize canvas(560, 360);
  second->setImageSize(canvas.width(), canvas.height());
  for (const QSize size : {canvas, QSize(200, 100), canvas}) {
    ASSERT_TRUE(DVGUIResizeUserWindow(2, size.width(), size.height()));
    pump();
    const bool scrolls = size != canvas;
    EXPECT_EQ(second->horizontalScrollBar()->isVisible(), scrolls) << size.width();
    EXPECT_EQ(second->verticalScrollBar()->isVisible(), scrolls) << size.width();
    if (!scrolls) {
      EXPECT_EQ(second->viewport()->size(), size);
    }
  }
}

TEST_F(MainWindowTest, OnceAllMdiScreensAreGoneTheNextFillsTheAreaAgain) {
  build(kMdiRecord);
  ASSERT_TRUE(DVGUICloseWindow(1));
  EXPECT_EQ(DVGUICurrentWindowId(), -1);
  ASSERT_EQ(DVGUICreateWindow("waits", kMdiWindow), 1);  // the closed one is not deleted yet
  EXPECT_FALSE(window()->screen(1)->mdiFill_);
  ASSERT_TRUE(DVGUICloseWindow(1));
  pump();
  ASSERT_EQ(DVGUICreateWindow("fills", kMdiWindow), 1);
  EXPECT_TRUE(window()->screen(1)->mdiFill_);
}

TEST_F(MainWindowTest, GeometryAnswersByMode) {
  build(kSdiRecord);
  EXPECT_EQ(DVGUIApplicWindowSize(4), std::make_pair(0, 0));
  EXPECT_EQ(DVGUIApplicWindowGeometry(99), -1);
  EXPECT_EQ(DVGUIApplicWindowSize(3), std::make_pair(window()->x(), window()->y()));
  DVGUIResizeImage(0, 300, 200);         // the window grows no larger than what its screen holds
  DVGUIResizeApplicWindow(300, 200, 1);  // the screen shows that much
  pump();
  EXPECT_EQ(window()->centralScreen()->viewport()->size(), QSize(300, 200));
}

// What the application's callback saw: event and window id, and where the last one came from.
std::vector<std::pair<int, int>> events_seen;
std::string last_origin;

int refusing_the_close(DVvar*, int event, int window_id, const char* origin) {
  events_seen.emplace_back(event, window_id);
  last_origin = origin;
  return event == QEvent::Close ? 0 : 1;
}

TEST_F(MainWindowTest, TheApplicationCallbackSeesTheEventsAndCanRefuseTheClose) {
  build(kSdiRecord);
  events_seen.clear();
  DVGUISetApplicCallback(refusing_the_close, nullptr);
  window()->show();
  pump();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
  QCoreApplication::sendEvent(window()->menuBar(), &key);
  EXPECT_NE(std::find(events_seen.begin(), events_seen.end(), std::pair(int{QEvent::KeyPress}, 1)), events_seen.end());
  EXPECT_EQ(last_origin, "Screen");
  EXPECT_FALSE(window()->close());
  EXPECT_TRUE(window()->isVisible());
  EXPECT_EQ(events_seen.back(), std::pair(int{QEvent::Close}, 1));
  for (const auto& [event, id] : events_seen) EXPECT_NE(event, QEvent::Paint);
}

TEST(ApplicationStyle, MotifAndCdeAreReadBackAsMotif) {
  EXPECT_EQ(DVGUIApplicStyle(2), 1);
  EXPECT_EQ(DVGUIApplicStyle(0), 1);
  EXPECT_EQ(DVGUIApplicStyle(3), 3);
}

TEST(ApplicationWithoutWindow, EveryFunctionFails) {
  ASSERT_FALSE(dvGuiMainWin);
  EXPECT_EQ(DVGUICreateWindow("x", kTopLevelWindow), -1);
  EXPECT_EQ(DVGUIAddMenu(-1, "File", nullptr), -1);
  EXPECT_EQ(DVGUIStatusBarAddBox(0, 10, 1, 0), -1);
  EXPECT_EQ(DVGUICurrentWindowId(), -1);
  DVGUIapplicProcessEvents(10);  // the pump has no window to ask
}

}  // namespace
}  // namespace dv
