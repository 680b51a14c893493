#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <vector>

#include "core/runtime.h"
#include "gui/layer/flat/application.h"
#include "gui/layer/flat/screen.h"
#include "gui/layer/main_window/status_bar.h"
#include "gui/layer/widgets/handles.h"
#include "gui/layer/widgets/widget.h"
#include "gui/support/main_window.h"

namespace dv {
namespace {

using test::kSdiRecord;
using test::MainWindowTest;

DvGuiStatusBar* holder_of(DvGuiMainWindow* window) { return window->statusBar()->findChild<DvGuiStatusBar*>(); }

TEST_F(MainWindowTest, StatusBoxIdsAreNeverUsedAgain) {
  build(kSdiRecord);
  EXPECT_EQ(DVGUIStatusBarAddBox(0, 50, 1, 0), 1);
  EXPECT_EQ(DVGUIStatusBarAddBox(60, 50, 2, 0), 2);
  EXPECT_EQ(DVGUIStatusBarAddBox(120, 50, 3, 0), 3);
  EXPECT_TRUE(DVGUIStatusBarRemoveBox(2));
  EXPECT_FALSE(DVGUIStatusBarRemoveBox(2));
  EXPECT_EQ(DVGUIStatusBarAddBox(0, 0, 7, 0), 4);
  EXPECT_EQ(DVGUIStatusBarBoxText(2, "gone", nullptr, 0, nullptr, nullptr), 0);  // no such box
  EXPECT_EQ(DVGUIStatusBarBoxText(1, "here", nullptr, 0, nullptr, nullptr), 1);
  ASSERT_TRUE(holder_of(window()));
  EXPECT_EQ(holder_of(window())->box(1)->text(), "here");
}

TEST_F(MainWindowTest, AStatusBoxOfNoWidthTakesTheRestOfTheBar) {
  build(kSdiRecord);
  DvGuiStatusBar* holder = holder_of(window());
  ASSERT_TRUE(holder);
  holder->resize(600, 20);
  const int id = DVGUIStatusBarAddBox(100, 0, 1, 0);
  EXPECT_EQ(holder->box(id)->width(), 500);
  EXPECT_EQ(holder->box(id)->height(), 20);
}

TEST_F(MainWindowTest, AStatusTextWithoutColoursTakesTheFirstOnesBack) {
  build(kSdiRecord);
  const int id = DVGUIStatusBarAddBox(0, 80, 2, 0);
  ASSERT_TRUE(holder_of(window()));
  DvGuiStatusBox* box = holder_of(window())->box(id);
  const QColor before = box->label()->palette().color(QPalette::WindowText);
  QColor red(Qt::red);
  DVGUIStatusBarBoxText(id, "alarm", nullptr, 500, &red, nullptr);
  EXPECT_EQ(box->label()->palette().color(QPalette::WindowText), red);
  DVGUIStatusBarBoxText(id, "calm", nullptr, 0, nullptr, nullptr);
  EXPECT_EQ(box->label()->palette().color(QPalette::WindowText), before);
  QTest::qWait(600);
  EXPECT_EQ(box->text(), "calm");  // a time-out clears nothing
}

TEST_F(MainWindowTest, TheClockStaysStoppedUntilItIsStartedAgain) {
  build(kSdiRecord);
  auto* clock = window()->findChild<DvGuiStatusClock*>("status bar clock");
  ASSERT_TRUE(clock);
  EXPECT_TRUE(clock->running());  // from the start, though it reports to nobody
  DVGUIStatusBarStopClock();
  DVGUIStatusBarStartClock(1);  // only changes the interval of a running clock
  EXPECT_FALSE(clock->running());
  DVGUIStatusBarSetClock(nullptr, 1);
  EXPECT_TRUE(clock->running());
}

TEST_F(MainWindowTest, PostedKeysBecomeInkeyCodesOfTheCurrentScreen) {
  build(kSdiRecord);
  ASSERT_TRUE(DVGUIStartCollectKeys(128, 0));  // the keyboard bit of the INKEY event mask
  EXPECT_EQ(DVGUIapplicPostKbdEvent("a\xE9"), 2u);
  pump();
  DVGUIStopCollectKeys(0);
  EXPECT_EQ(call("inkey").integer_or(0), 'a');
  EXPECT_EQ(call("inkey").integer_or(0), 0xE9);
}

TEST_F(MainWindowTest, WidgetsAreMadeByTypeAndFoundByHandle) {
  build(kSdiRecord);
  const WidgetHandle button = DVGUICreateWidget(kPushButton, 0, "Go", 10, 10, 40, 20, 1, nullptr, "tip");
  const WidgetHandle other = DVGUICreateWidget(7, 0, "odd", 10, 40, 40, 20, 1, nullptr, nullptr);
  ASSERT_NE(button, 0);
  EXPECT_NE(other, button);
  EXPECT_TRUE(qobject_cast<QPushButton*>(widget_of(button)));
  EXPECT_TRUE(qobject_cast<DvGuiLabel*>(widget_of(other)));  // an unknown type is a label
  EXPECT_TRUE(
      qobject_cast<QLineEdit*>(widget_of(DVGUICreateWidget(kGetField, 0, "", 0, 0, 10, 10, 1, nullptr, nullptr))));
  for (const long made_by_their_own_class : {kListBox, kComboBox}) {  // only their own create functions make them
    EXPECT_TRUE(qobject_cast<DvGuiLabel*>(
        widget_of(DVGUICreateWidget(made_by_their_own_class, 0, "", 0, 70, 10, 10, 1, nullptr, nullptr))));
  }
  CoordArea area{};
  ASSERT_TRUE(DVGUIGetWidgetCoordArea(0, button, &area));
  EXPECT_EQ(area.x, 10);
  EXPECT_EQ(area.width, 40);
  EXPECT_FALSE(DVGUIGetWidgetCoordArea(0, button, nullptr));
  const DvGuiWidget* mixin = dv_widget(widget_of(button));
  EXPECT_TRUE(mixin->bWidgetUseInkey);
  EXPECT_FALSE(mixin->bWidgetNeedKeys);
  EXPECT_FALSE(mixin->bWidgetDeleteOnClear);
  EXPECT_TRUE(DVGUISetLabelBuddy(other, button));
  EXPECT_FALSE(DVGUISetLabelBuddy(button, other));
}

std::vector<int> button_events;
WidgetHandle clicked_button = 0;

TEST_F(MainWindowTest, AClickCallsTheButtonBackThreeTimesAndMayDropIt) {
  build(kSdiRecord);
  button_events.clear();
  clicked_button = DVGUICreateWidget(kPushButton, 0, "Go", 10, 10, 60, 25, 1, nullptr, nullptr);
  DVvar* control = reinterpret_cast<DVvar*>(&button_events);  // opaque to the layer
  ASSERT_TRUE(DVGUIPushButtonSetCallback(
      clicked_button,
      [](DVvar*, int event, WidgetHandle handle) {
        button_events.push_back(handle == clicked_button ? event : -event);
        if (event == kButtonClicked) DVGUIDeleteWidget(handle);
        return 0;
      },
      control));
  QTest::mouseClick(widget_of(clicked_button), Qt::LeftButton);
  pump();
  EXPECT_EQ(button_events, (std::vector<int>{kButtonPressed, kButtonReleased, kButtonClicked}));
  EXPECT_FALSE(widget_of(clicked_button));
}

}  // namespace
}  // namespace dv
