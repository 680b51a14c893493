#include "gui/layer/screen/screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/author/memvar.h"
#include "core/global_setting_ids.h"
#include "core/keyboard/key_buffer.h"
#include "core/trace/trace.h"
#include "core/util/scope.h"
#include "gui/layer/flat/callbacks.h"
#include "gui/layer/input/key_table.h"
#include "gui/layer/screen/region_stream.h"
#include "gui/layer/screen/saved_region.h"
#include "gui/layer/screen/screen_input.h"
#include "gui/layer/screen/text_cursor.h"

namespace dv {
namespace {

class ScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    if (dvGuiKeyMap.empty()) DVQinkeyDefTransl(nullptr);
    screen_ = std::make_unique<DvGuiScreen>(nullptr, 7);
    screen_->resize(300, 200);
    screen_->show();
    _key_buf.clear();
  }
  void TearDown() override { _key_buf.clear(); }

  std::vector<int> keys() {
    std::vector<int> taken;
    while (!_key_buf.empty()) taken.push_back(_key_buf.take());
    return taken;
  }

  QImage pixels(int x, int y, int w, int h) const { return screen_->copyImageRect(x, y, w, h); }

  std::unique_ptr<DvGuiScreen> screen_;
};

TEST_F(ScreenTest, TextGrowsTheImageAndIsMeasuredInItsFont) {
  EXPECT_EQ(screen_->imageWidth(), 1);
  const QFont font = QApplication::font();
  const int width = screen_->drawText(0, 0, "Harvest", &font, nullptr, nullptr);
  EXPECT_EQ(width, QFontMetrics(font).horizontalAdvance("Harvest"));
  EXPECT_GE(screen_->imageWidth(), width);
  EXPECT_EQ(screen_->lastTextRect().height(), QFontMetrics(font).height());
  EXPECT_EQ(screen_->contentsSize(), QSize(screen_->imageWidth(), screen_->imageHeight()));
}

// A smaller image hides what lies beyond it; growing back shows it again, unless the whole image was cleared since.
TEST_F(ScreenTest, AnImageThatShrinksAndGrowsBackKeepsWhatItHid) {
  const QColor red(Qt::red);
  struct Case {
    const char* title;
    bool cleared_while_small;
    bool kept;
  };
  for (const Case& c : {Case{"shrunk and grown back", false, true}, Case{"cleared while small", true, false}}) {
    screen_->setImageSize(200, 100);
    screen_->clearRegion(0, 0, 199, 99, false, false, false);
    screen_->drawRect(150, 60, 20, 20, 1, true, &red);
    screen_->resizeImage(50, 30);
    if (c.cleared_while_small) screen_->clearRegion(0, 0, 49, 29, false, false, false);
    screen_->resizeImage(200, 100);
    EXPECT_EQ(pixels(160, 70, 1, 1).pixelColor(0, 0) == red, c.kept) << c.title;
    EXPECT_NE(pixels(10, 10, 1, 1).pixelColor(0, 0), red) << c.title;
  }
}

TEST_F(ScreenTest, FiguresWithReversedCornersAreDrawnWhole) {
  screen_->drawRectangle(60, 40, 10, 10, 0, 1, "#FF0000", "#00FF00");
  const QImage image = pixels(0, 0, 70, 50);
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(30, 25), QColor(Qt::green));
  screen_->drawEllipse(40, 40, 40, 40, 1, "red", nullptr, nullptr, nullptr);  // no box: nothing divides by 0
  EXPECT_EQ(pixels(40, 40, 1, 1).pixelColor(0, 0), QColor(Qt::black));        // "red" is no colour name here
}

TEST_F(ScreenTest, ImageStopsGrowingAtItsLimit) {
  screen_->resizeImage(40000, 10);
  EXPECT_EQ(screen_->imageWidth(), DvGuiScreen::kLargestImage);
  EXPECT_EQ(screen_->imageHeight(), 10);
}

TEST_F(ScreenTest, ScrollingMovesOnlyInsideTheRectangle) {
  screen_->setImageSize(20, 20);
  const QColor red(Qt::red);
  screen_->drawRect(0, 0, 20, 20, 1, true, &red);  // a frame in the foreground round a red inside
  const QImage before = pixels(0, 0, 20, 20);
  screen_->scrollMove(2, 2, 10, 10, 0, -1);
  EXPECT_EQ(pixels(2, 2, 10, 1).pixelColor(5, 0), screen_->background());  // the freed row
  EXPECT_EQ(pixels(0, 12, 20, 1), before.copy(0, 12, 20, 1));              // the row below stays
}

// With the scroll flag the band below the rectangle moves up into it, and so do the widgets below it.
TEST_F(ScreenTest, ClearingWithScrollPullsUpWhatIsBelow) {
  screen_->setImageSize(40, 100);
  const QColor red(Qt::red);
  screen_->drawRect(0, 40, 40, 10, 1, true, &red);
  const QImage band = pixels(0, 39, 40, 20);
  QWidget* above = screen_->addCreatedWidget(new QLabel, 0, 0, 9, 9, "", true, nullptr, nullptr, true, false);
  QWidget* inside = screen_->addCreatedWidget(new QLabel, 0, 25, 9, 29, "", true, nullptr, nullptr, true, false);
  QWidget* below = screen_->addCreatedWidget(new QLabel, 0, 60, 9, 69, "", true, nullptr, nullptr, true, false);
  screen_->clearRegion(0, 20, 39, 39, false, true, false);
  EXPECT_EQ(pixels(0, 20, 40, 20), band);
  EXPECT_EQ(pixels(0, 39, 40, 61), pixels(0, 99, 1, 1).scaled(40, 61));  // the background from there down
  EXPECT_EQ(above->pos(), QPoint(0, 0));
  EXPECT_FALSE(inside->isVisible());
  EXPECT_EQ(below->pos(), QPoint(0, 50));
  EXPECT_TRUE(below->isVisible());
}

// The handle is that of the native window that shows the screen; the screen itself does not become one.
TEST_F(ScreenTest, RefreshAnswersTheNativeHandle) {
  EXPECT_NE(screen_->refreshWidget(0), WId(0));
  EXPECT_EQ(screen_->refreshWidget(50), screen_->window()->winId());
}

TEST_F(ScreenTest, RegionIdsAreReusedOldestFirst) {
  screen_->setImageSize(50, 50);
  EXPECT_EQ(screen_->saveRegion(0, 0, 10, 10, 0), 1);
  EXPECT_EQ(screen_->saveRegion(0, 0, 0, 0, 1), 2);
  EXPECT_EQ(screen_->regionPtr(2)->rect, QRect(0, 0, 50, 50));
  EXPECT_FALSE(screen_->removeRegion(1));  // still linked
  EXPECT_EQ(screen_->savedRegionLinks(1, 0), 1);
  EXPECT_EQ(screen_->savedRegionLinks(1, -1), 0);
  EXPECT_EQ(screen_->savedRegionLinks(2, -1), 0);
  EXPECT_TRUE(screen_->removeRegion(1));
  EXPECT_TRUE(screen_->removeRegion(2));
  EXPECT_EQ(screen_->savedRegionLinks(9, 0), -1);
  EXPECT_EQ(screen_->saveRegion(0, 0, 5, 5, 0), 1);
  EXPECT_EQ(screen_->saveRegion(0, 0, 5, 5, 0), 2);
  EXPECT_EQ(screen_->saveRegion(0, 0, 5, 5, 0), 3);
}

TEST_F(ScreenTest, RegionRestoredElsewhereShowsItsTopLeftPart) {
  screen_->setImageSize(200, 100);
  const QColor blue(Qt::blue);
  screen_->drawRect(10, 10, 50, 20, 1, true, &blue);
  const QImage saved = pixels(10, 10, 50, 20);
  const int id = screen_->saveRegion(10, 10, 50, 20, 1);
  ASSERT_TRUE(screen_->restoreRegionTo(id, 100, 40, 30, 30));
  EXPECT_EQ(pixels(100, 40, 30, 20), saved.copy(0, 0, 30, 20));
  EXPECT_EQ(pixels(100, 60, 30, 10).pixelColor(0, 0), screen_->background());
}

struct Stream {
  char* bytes = nullptr;
  int length = 0;
  ~Stream() { std::free(bytes); }
};

TEST_F(ScreenTest, StreamedRegionRestoresTheSamePixels) {
  screen_->setImageSize(120, 80);
  screen_->drawRectangle(3, 4, 102, 53, 20, 3, "#123456", "#ABCDEF");
  const QImage before = pixels(3, 4, 100, 50);
  Stream stream;
  stream.bytes = screen_->saveRegionToStream(3, 4, 100, 50, 1, -1, &stream.length);
  ASSERT_NE(stream.bytes, nullptr);
  const std::string header(stream.bytes, region_stream::kHeaderLength);
  EXPECT_EQ(header.substr(7, 8), QString::number(stream.length).rightJustified(8, '0').toStdString());
  EXPECT_EQ(header.substr(15), " 500 058    PNG rec=0003,0004,0100,0050 ---");
  EXPECT_EQ(stream.bytes[stream.length], '\0');

  screen_->clearRegion(0, 0, 119, 79, false, false, false);
  EXPECT_EQ(screen_->restoreRegionFromStream(-1, 0, 0, 0, 0, stream.bytes, stream.length), 0);
  EXPECT_EQ(pixels(3, 4, 100, 50), before);
  const int id = screen_->restoreRegionFromStream(1, 0, 0, 0, 0, stream.bytes, stream.length);
  EXPECT_GT(id, 0);
  EXPECT_TRUE(screen_->regionPtr(id)->compressed);
}

// Bytes that are no picture restore an empty rectangle: it is cleared, and saved when asked.
TEST_F(ScreenTest, StreamThatHoldsNoPictureClearsItsRectangle) {
  const QColor red(Qt::red);
  Stream stream;
  screen_->setImageSize(60, 60);
  stream.bytes = screen_->saveRegionToStream(0, 0, 10, 10, 1, -1, &stream.length);
  ASSERT_NE(stream.bytes, nullptr);
  std::memcpy(stream.bytes + 16, "501", 3);  // not our mark: the whole stream is taken for a picture, and is none
  const char garbage[] = "no picture at all";
  struct Case {
    const char* title;
    const char* bytes;
    int length;
    int save;
  };
  for (const Case& c : {Case{"a header of another mark", stream.bytes, stream.length, -1},
                        Case{"bytes of no picture", garbage, sizeof garbage, -1},
                        Case{"bytes of no picture, saved", garbage, sizeof garbage, 0}}) {
    screen_->drawRect(0, 0, 60, 60, 1, true, &red);
    const QImage before = pixels(0, 0, 60, 60);
    const int answer = screen_->restoreRegionFromStream(c.save, 5, 5, 10, 10, c.bytes, c.length);
    if (c.save < 0) {
      EXPECT_EQ(answer, 0) << c.title;
    } else {
      EXPECT_GT(answer, 0) << c.title;
      EXPECT_NE(screen_->regionPtr(answer), nullptr) << c.title;
    }
    const QImage after = pixels(0, 0, 60, 60);
    EXPECT_NE(after.pixelColor(5, 5), red) << c.title;
    EXPECT_NE(after.pixelColor(14, 14), red) << c.title;
    EXPECT_EQ(after.pixelColor(15, 15), red) << c.title;
    EXPECT_EQ(after.pixelColor(4, 4), red) << c.title;
  }
  screen_->drawRect(0, 0, 60, 60, 1, true, &red);
  const QImage before = pixels(0, 0, 60, 60);
  EXPECT_EQ(screen_->restoreRegionFromStream(-1, 0, 0, 10, 10, garbage, 1), -1);
  EXPECT_EQ(screen_->restoreRegionFromStream(-1, 0, 0, 10, 10, nullptr, 20), -1);
  EXPECT_EQ(pixels(0, 0, 60, 60), before);
}

// A format without a writer gives the header alone.
TEST_F(ScreenTest, StreamFormats) {
  screen_->setImageSize(30, 30);
  Stream jpeg, gif, wide;
  jpeg.bytes = screen_->saveRegionToStream(0, 0, 10, 10, -6, 50, &jpeg.length);
  ASSERT_NE(jpeg.bytes, nullptr);
  EXPECT_NE(std::string(jpeg.bytes, 7), "---img=");
  gif.bytes = screen_->saveRegionToStream(0, 0, 10, 10, 7, -1, &gif.length);
  ASSERT_NE(gif.bytes, nullptr);
  EXPECT_EQ(gif.length, region_stream::kHeaderLength);
  EXPECT_EQ(std::string(gif.bytes, gif.length), "---img=00000058 500 058    GIF rec=0000,0000,0010,0010 ---");
  EXPECT_EQ(screen_->saveRegionToStream(-1000, 0, 10, 10, 1, -1, &wide.length), nullptr);  // x overruns its field
}

TEST_F(ScreenTest, HeaderRectangleCoversNoMoreThanThePicture) {
  screen_->setImageSize(30, 30);
  Stream stream;
  stream.bytes = screen_->saveRegionToStream(0, 0, 10, 10, 1, -1, &stream.length);
  ASSERT_NE(stream.bytes, nullptr);
  std::memcpy(stream.bytes + 45, "9999,9999", 9);  // a header that asks for far more than the picture holds
  EXPECT_EQ(screen_->restoreRegionFromStream(-1, 0, 0, 0, 0, stream.bytes, stream.length), 0);
  EXPECT_EQ(screen_->imageWidth(), 30);
}

TEST_F(ScreenTest, CopyOfARectangleLeftOfTheImageKeepsItsOffset) {
  screen_->setImageSize(20, 20);
  const QColor red(Qt::red);
  screen_->drawRect(0, 0, 20, 20, 1, true, &red);
  const QImage copy = screen_->copyImageRect(-5, 0, 10, 10);
  EXPECT_NE(copy.pixelColor(2, 5), QColor(Qt::red));
  EXPECT_EQ(copy.pixelColor(7, 5), QColor(Qt::red));
}

// Keys.
struct KeyCase {
  const char* title;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* text;
  int inkey;
};

void press(QWidget* target, const KeyCase& key) {
  const QString text = QString::fromUtf8(key.text);
  QKeyEvent down(QEvent::KeyPress, key.key, key.modifiers, text);
  QKeyEvent up(QEvent::KeyRelease, key.key, key.modifiers, text);
  QApplication::sendEvent(target, &down);
  QApplication::sendEvent(target, &up);
}

const KeyCase kKeys[] = {
    {"F2", Qt::Key_F2, Qt::NoModifier, "", -1},
    {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "\x01", 1},
    {"e acute", Qt::Key_Eacute, Qt::NoModifier, "é", 233},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", 9},
    {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "", 271},
    {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, "", 404},
    {"a", Qt::Key_A, Qt::NoModifier, "a", 97},
    {"Shift+A", Qt::Key_A, Qt::ShiftModifier, "A", 65},
    {"Alt+A", Qt::Key_A, Qt::AltModifier, "a", 286},
    {"Alt+Shift+A", Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier, "A", 65},
    {"Ctrl+Alt+A", Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, "", 286},
    {"Shift+1", Qt::Key_Exclam, Qt::ShiftModifier, "!", 33},
    {"Alt+1", Qt::Key_1, Qt::AltModifier, "1", 376},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", 27},
    {"Down", Qt::Key_Down, Qt::NoModifier, "", 24},
};

TEST_F(ScreenTest, KeysBecomeInkeyCodes) {
  screen_->startCollectKeys(kCollectKeyboard);
  for (const KeyCase& key : kKeys) {
    press(screen_->canvas(), key);
    EXPECT_EQ(keys(), std::vector<int>{key.inkey}) << key.title;
  }
}

TEST_F(ScreenTest, CapsLockShiftsOnlyLettersTypedAlone) {
  screen_->startCollectKeys(kCollectKeyboard);
  press(screen_->canvas(), {"Caps Lock", Qt::Key_CapsLock, Qt::NoModifier, "", 0});
  const ScopeExit off([this] { press(screen_->canvas(), {"Caps Lock", Qt::Key_CapsLock, Qt::NoModifier, "", 0}); });
  const KeyCase with_caps[] = {
      {"A", Qt::Key_A, Qt::NoModifier, "A", 65},
      {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", 9},
      {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "", 1},
      {"Alt+A", Qt::Key_A, Qt::AltModifier, "a", 286},
      {"F2", Qt::Key_F2, Qt::NoModifier, "", -1},
      {"e acute", Qt::Key_Eacute, Qt::NoModifier, "É", 233},
      {"Shift+e acute", Qt::Key_Eacute, Qt::ShiftModifier, "é", 201},
  };
  for (const KeyCase& key : with_caps) {
    press(screen_->canvas(), key);
    EXPECT_EQ(keys(), std::vector<int>{key.inkey}) << key.title;
  }
}

// With codes at releases, the code is the one of the press, whatever is held or typed at the release.
TEST_F(ScreenTest, CodesAtReleasesAreTheCodesOfThePresses) {
  Var global = declare_public("_aGlobSetting");
  global = make_array(gset::kCount);
  global[gset::gui_key_event] = 2;
  const ScopeExit back([&global] { global = Value(); });
  screen_->startCollectKeys(kCollectKeyboard);
  QKeyEvent ctrl_a(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, "\x01");
  QKeyEvent e_acute(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("é"));
  QKeyEvent a_up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "");
  QKeyEvent e_up(QEvent::KeyRelease, Qt::Key_Eacute, Qt::NoModifier, "");
  for (QKeyEvent* event : {&ctrl_a, &e_acute}) QApplication::sendEvent(screen_->canvas(), event);
  EXPECT_TRUE(keys().empty()) << "the presses are eaten";
  for (QKeyEvent* event : {&a_up, &e_up}) QApplication::sendEvent(screen_->canvas(), event);
  EXPECT_EQ(keys(), (std::vector<int>{1, 233}));
}

// The traces of a key name its events and say why a key went no further.
TEST_F(ScreenTest, KeyTracesNameTheEvents) {
  const uint32_t before = DvDebugMask;
  const ScopeExit back([before] { DvDebugMask = before; });
  DvDebugMask = 0xC008 | 0x4000;
  testing::internal::CaptureStderr();
  press(screen_->canvas(), kKeys[0]);
  screen_->startCollectKeys(kCollectKeyboard);
  press(screen_->canvas(), kKeys[0]);
  const std::string traced = testing::internal::GetCapturedStderr();
  EXPECT_EQ(keys(), std::vector<int>{-1});
  for (const char* line : {"Keypress: not collectMode_=0, collectMode_ & INKEY_KEYBOARD =0",
                           "event=6=KeyPress key=-1 _key_next_free=0 collectMode_=128",
                           "event=7=KeyRelease key=16777265 - ignoring because _aGlobSetting[GSET_G_N_KEYEVENT]=1 "
                           "eating=YES"}) {
    EXPECT_NE(traced.find(line), std::string::npos) << line << "\n" << traced;
  }
}

TEST_F(ScreenTest, KeysPassWhileNotCollected) {
  press(screen_->canvas(), kKeys[0]);
  EXPECT_TRUE(keys().empty());
  screen_->startCollectKeys(kCollectKeyboard);
  screen_->stopCollectKeys();
  press(screen_->canvas(), kKeys[0]);
  EXPECT_TRUE(keys().empty());
}

TEST_F(ScreenTest, ReleaseAfterAMessageBoxIsSwallowed) {
  screen_->startCollectKeys(kCollectKeyboard);
  vgsRemoveKeyRelease = 1;
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(screen_->canvas(), &up);
  EXPECT_EQ(vgsRemoveKeyRelease, 0);
  press(screen_->canvas(), kKeys[6]);
  EXPECT_EQ(keys(), std::vector<int>{97});
}

TEST_F(ScreenTest, MouseButtonsBecomeInkeyCodes) {
  screen_->setImageSize(100, 100);
  screen_->startCollectKeys(kCollectLeftDown | kCollectLeftUp | kCollectRightDown);
  QTest::mouseClick(screen_->canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
  EXPECT_EQ(keys(), (std::vector<int>{1002, 1003}));
  EXPECT_EQ(screen_->mouseX(), 20);
  EXPECT_EQ(screen_->mouseY(), 30);
  QTest::mouseClick(screen_->canvas(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
  EXPECT_EQ(keys(), (std::vector<int>{1012, 1013}));
  QTest::mouseClick(screen_->canvas(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(keys(), std::vector<int>{1004});  // right button up is not collected
}

TEST_F(ScreenTest, InkeyTimerClearsTheWaitFlagOnce) {
  int waiting = 1;
  screen_->inkeyStartTimer(20, &waiting);
  QTest::qWait(100);
  EXPECT_EQ(waiting, 0);
  waiting = 5;
  screen_->inkeyTimerExpiredSlot();  // forgotten already: nothing is written
  EXPECT_EQ(waiting, 5);
}

TEST_F(ScreenTest, CursorCoversItsCell) {
  const QFontMetrics metrics(QApplication::font());
  const int w = metrics.maxWidth(), h = metrics.height();
  screen_->setTextCursor(false, 20, 32, kCursorBox, true);
  EXPECT_EQ(screen_->cursorRect(), QRect(20, 32, w, h));
  screen_->setTextCursor(false, 20, 32, kCursorBox, false);
  EXPECT_EQ(screen_->cursorRect(), QRect(20, 32 - h, w, h));
  screen_->setTextCursor(false, 20, 32, kCursorUnderscore, true);
  EXPECT_EQ(screen_->cursorRect(), QRect(20, 32 + h - 3, w, 3));
  screen_->setTextCursor(false, 100, 50, -6, false);
  EXPECT_EQ(screen_->cursorRect(), QRect(100, 50, 32, 32));
  screen_->setTextCursor(false, 20, 32, -16, true);
  EXPECT_EQ(screen_->cursorRect(), QRect(20 + w / 2 - 10, 32 + h / 2 - 10, 20, 20));
  const auto* style = screen_->cursorStyle();
  screen_->setTextCursor(true, 30, 32, -16, true);
  EXPECT_EQ(screen_->cursorStyle(), style);  // the same style only moves
  EXPECT_TRUE(screen_->setTextCursor(false, 0, 0, -7, true));
  EXPECT_EQ(screen_->cursorStyle(), style);
  screen_->setTextCursor(false, 0, 0, kCursorNone, true);
  EXPECT_EQ(screen_->cursorStyle(), nullptr);
}

TEST_F(ScreenTest, CloseRequestBeforeTheProgramClosesIsRefused) {
  screen_->close();
  EXPECT_TRUE(screen_->isVisible());
}

}  // namespace
}  // namespace dv
