#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>

#include "core/keyboard/key_buffer.h"
#include "gui/layer/dialogs/message_box.h"
#include "gui/layer/flat/dialogs.h"
#include "gui/layer/flat/screen.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/widgets/handles.h"
#include "gui/support/main_window.h"

namespace dv::test {
namespace {

constexpr int kNoSuchWindow = 77;

TEST(ScreenFunctions, EveryOneFailsWithoutAMainWindow) {
  int end_x = -5;
  EXPECT_EQ(DVGUIDrawTextPlain(0, "x", 0, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(DVGUIGetImageWidth(0), -1);
  EXPECT_EQ(DVGUISaveScreenRegion(0, 0, 0, 5, 5, 0), -1);
  EXPECT_FALSE(DVGUIDrawRectangle(0, 0, 0, 5, 5, 1, 0, nullptr, nullptr));
  DVGUIDrawEllipse(0, 0, 0, 5, 5, 1, nullptr, nullptr, &end_x, nullptr);
  EXPECT_EQ(end_x, -5);
  EXPECT_FALSE(DVGUIStartCollectKeys(kCollectKeyboard, 0));
  EXPECT_EQ(DVGUIMouseTrap(0, -1), 0);
  EXPECT_EQ(DVGUImouseAppX(), 0);
  EXPECT_FALSE(DvGuiQWidget_Show(0));
  EXPECT_EQ(DvGuiQWidget_X(0), -1);
}

TEST_F(MainWindowTest, UnknownWindowIdsGiveTheFailureValues) {
  build(kSdiRecord);
  EXPECT_EQ(DVGUIGetImageHeight(kNoSuchWindow), -1);
  EXPECT_FALSE(DVGUIRestoreScreenRegion(kNoSuchWindow, 1));
  EXPECT_EQ(DVGUIsavedRegionLinks(kNoSuchWindow, 1, 0), -1);
  int length = 9;
  EXPECT_EQ(DVGUISaveScreenRegionToStream(kNoSuchWindow, 0, 0, 5, 5, 1, -1, &length), nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_GT(DVGUIGetImageWidth(0), 0);
}

TEST_F(MainWindowTest, RegionsStreamThroughTheCurrentScreen) {
  build(kSdiRecord);
  QColor* red = DVGUIColorInitRgb(255, 0, 0);
  EXPECT_TRUE(DVGUIDrawRect(0, 0, 0, 40, 30, 1, 1, red));
  DVGUIColorDelete(red);
  int length = 0;
  char* stream = DVGUISaveScreenRegionToStream(0, 0, 0, 40, 30, 2, -1, &length);  // BMP
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(std::string(stream + 24, 6), "   BMP");
  EXPECT_TRUE(DVGUIClearScreenRegion(0, 0, 0, 40, 30, 0, 0));
  const int id = DVGUIRestoreScreenRegionFromStream(0, 0, 0, 0, 0, 0, stream, length);
  std::free(stream);
  EXPECT_GT(id, 0);
  EXPECT_NE(DVGUIsavedRegionPtr(0, id), nullptr);
  EXPECT_EQ(window()->currentScreen()->copyImageRect(5, 5, 1, 1).pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(DVGUIsavedRegionLinks(0, id, -1), 0);
  EXPECT_TRUE(DVGUIRemoveSavedScreenRegion(0, id));
}

TEST_F(MainWindowTest, CollectingTakesTheWindowIdSecond) {
  build(kSdiRecord);
  EXPECT_TRUE(DVGUIStartCollectKeys(kCollectKeyboard | kCollectWheel, 0));
  EXPECT_EQ(window()->currentScreen()->collectMode(), kCollectKeyboard | kCollectWheel);
  EXPECT_TRUE(DVGUIStopCollectKeys(0));
  EXPECT_EQ(window()->currentScreen()->collectMode(), 0);
  EXPECT_EQ(DVGUIMouseTrap(0, 1), 0);
  EXPECT_EQ(DVGUIMouseTrap(0, -1), 1);  // only reads
  EXPECT_EQ(DVGUIMouseTrap(0, 0), 1);
  EXPECT_EQ(DVGUIMouseTrap(0, -1), 0);
}

// A time-out is stopped on the screen that started it, and its flag is no longer written once the wait is over.
TEST_F(MainWindowTest, InkeyTimerStopsWhereItStarted) {
  build(kSdiRecord);
  int waiting = 1;
  DVGUIinkeyStartTimer(0, 30, &waiting);
  const int other = DVGUICreateWindow("other", kTopLevelWindow);
  ASSERT_GT(other, 0);
  DVGUISelectWindow(other);
  DVGUIinkeyStopTimer(0, &waiting);
  EXPECT_EQ(waiting, 0);
  waiting = 3;
  pump(100);
  EXPECT_EQ(waiting, 3);
}

TEST_F(MainWindowTest, WidgetsOfAScreenAreForgottenWhenTheyGo) {
  build(kSdiRecord);
  DvGuiScreen* screen = window()->currentScreen();
  screen->setImageSize(100, 50);
  const WidgetHandle label = DVGUICreateLabel(0, "Name", 10, 10, 50, 20, nullptr);
  const WidgetHandle over = DVGUICreateLabel(0, "Over", 0, 0, 100, 40, nullptr);
  ASSERT_NE(label, 0);
  EXPECT_FALSE(widget_of(label)->isVisible()) << "a widget lying under a new one is hidden";
  EXPECT_TRUE(widget_of(over)->isVisible());
  QSize hint;
  QObject::connect(screen, &DvGuiScreen::maxSizeHint, [&hint](QSize size) { hint = size; });
  DvGuiQWidget_Move(over, 300, 200);
  pump();
  EXPECT_EQ(screen->contentsSize(), QSize(400, 240));
  EXPECT_EQ(hint, QSize(400, 240) + QSize(screen->frameWidth(), screen->frameWidth()));
  const int region = screen->saveRegion(0, 0, 100, 50, 0);
  EXPECT_TRUE(DVGUIDeleteWidget(label));
  pump();
  EXPECT_EQ(screen->registeredWidgets().size(), 1u);
  EXPECT_TRUE(screen->restoreRegion(region));  // shows no widget that is gone
  DvGuiQWidget_Delete(over);
  pump();
  EXPECT_FALSE(screen->holdsWidgets());
}

TEST(Bitmaps, CacheGivesANewBitmapEachTime) {
  const std::string file = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/dv-bitmap.png";
  QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(file));
  DvGuiBitmap* first = DvGuiBitmap_Load(file.c_str(), 1);
  DvGuiBitmap* second = DvGuiBitmap_Load(file.c_str(), 1);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(DvGuiBitmap_Load("/no/such/picture.png", 0), nullptr);
  DvGuiBitmap_Delete(first);
  DvGuiBitmap_Delete(second);
  std::remove(file.c_str());
}

TEST(MessageListBox, ButtonsByCodeOrNameAnswerTheirNumber) {
  DvGuiMsgListBox* box = DvGuiMsgListBox_Create(2, "Text", "Caption", 5, -1, 0, "", "Later", "", nullptr, 2);
  DvGuiMsgListBox_AddItem(box, "first line");
  DvGuiMsgListBox_AddItem(box, "second line");
  ASSERT_NE(box->button(1), nullptr);
  EXPECT_EQ(box->button(1)->text(), "Abort");
  EXPECT_EQ(box->button(2)->text(), "Later");
  EXPECT_EQ(box->button(3), nullptr);
  ASSERT_NE(box->list(), nullptr);
  EXPECT_EQ(box->list()->count(), 2);
  QTimer::singleShot(50, box, [box] { box->button(2)->click(); });
  EXPECT_EQ(DvGuiMsgListBox_Exec(box), 2);
  DvGuiMsgListBox_Delete(box);
  EXPECT_EQ(DvGuiMsgListBox_Exec(nullptr), 0);
}

}  // namespace
}  // namespace dv::test
