#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTest>
#include <vector>

#include "gui/support/main_window.h"

namespace dv {
namespace {

using test::kMdiRecord;
using test::kSdiRecord;
using test::MainWindowTest;

struct Call {
  int id;
  int activated;
};
std::vector<Call> calls;

int record_call(int id, DVvar*, int activated) {
  calls.push_back({id, activated});
  return 0;
}

class MenuTest : public MainWindowTest {
 protected:
  void SetUp() override { calls.clear(); }
};

TEST_F(MenuTest, MenusAndItemsShareOneCounter) {
  build(kSdiRecord);
  EXPECT_EQ(DVGUIAddMenu(-1, "&File", nullptr), 0);
  EXPECT_EQ(DVGUIAddMenuItem(0, "&Open", record_call, nullptr, nullptr), 1);
  EXPECT_TRUE(DVGUIAddMenuSeparator(0));
  EXPECT_EQ(DVGUIAddMenuItem(9, "lost", record_call, nullptr, nullptr), -1);  // takes no id
  EXPECT_EQ(DVGUIAddMenu(0, "&Recent", nullptr), 2);
  EXPECT_FALSE(DVGUIDelMenu(9));
  EXPECT_TRUE(DVGUIDelAllMenues());
  EXPECT_EQ(DVGUIAddMenu(-1, "&Edit", nullptr), 0);
}

TEST_F(MenuTest, WithoutAMenuBarNothingIsMade) {
  build({.statusBar = 1});
  EXPECT_EQ(DVGUIAddMenu(-1, "&File", nullptr), -1);
  EXPECT_FALSE(DVGUIAddMenuSeparator(0));
  EXPECT_TRUE(DVGUIDelAllMenues());
}

TEST_F(MenuTest, TheWindowMenuStaysLast) {
  build(kMdiRecord);
  DVGUIAddMenu(-1, "&File", nullptr);
  DVGUIAddMenu(-1, "&Edit", nullptr);
  const QList<QAction*> entries = window()->menuBar()->actions();
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries.last()->text(), "&Window");
  DVGUIDelAllMenues();
  EXPECT_EQ(DVGUIAddMenu(-1, "&Help", nullptr), 0);
  EXPECT_EQ(window()->menuBar()->actions().size(), 1);
}

TEST_F(MenuTest, ItemsAreFoundBelowTheirMenuForCaptionsButNotForDeletion) {
  build(kSdiRecord);
  DVGUIAddMenu(-1, "&File", nullptr);
  DVGUIAddMenu(0, "&Recent", nullptr);
  DVGUIAddMenuItem(1, "one", record_call, nullptr, nullptr);
  EXPECT_TRUE(DVGUISetMenuItemCaption(0, 2, "first"));
  EXPECT_TRUE(DVGUIDelMenuItem(0, 2));  // not an entry of menu 0 itself: nothing goes
  QMenu* recent = window()->menuBar()->actions().first()->menu()->actions().first()->menu();
  ASSERT_TRUE(recent);
  ASSERT_EQ(recent->actions().size(), 1);
  EXPECT_EQ(recent->actions().first()->text(), "first");
  EXPECT_FALSE(DVGUISetMenuItemCaption(5, 2, "x"));
  EXPECT_TRUE(DVGUISetMenuItemChecked(0, 2, 1));
  EXPECT_TRUE(recent->actions().first()->isChecked());
}

TEST_F(MenuTest, AnAcceleratorInASubmenuCallsItsItemBackOnce) {
  build(kSdiRecord);
  DVGUIAddMenu(-1, "&File", nullptr);
  DVGUIAddMenu(0, "&Recent", nullptr);
  const int item = DVGUIAddMenuItem(1, "one", record_call, nullptr, nullptr);
  ASSERT_TRUE(DVGUISetMenuItemAccel(1, item, 1, nullptr));  // INKEY 1 is Ctrl+A in the built-in table
  char text[16];
  ASSERT_TRUE(DVGUIGetMenuItemAccelString(1, item, text, sizeof text));
  EXPECT_STREQ(text, "Ctrl+A");
  EXPECT_FALSE(DVGUIGetMenuItemAccelString(1, item, text, 3));  // does not fit
  window()->activateWindow();
  QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
  pump();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].id, item);
  EXPECT_EQ(calls[0].activated, 1);
}

TEST_F(MenuTest, AcceleratorsFromKeyTexts) {
  build(kSdiRecord);
  DVGUIAddMenu(-1, "&File", nullptr);
  DVGUIAddMenuItem(0, "one", record_call, nullptr, nullptr);
  EXPECT_TRUE(DVGUISetMenuItemAccel(0, 1, 0, "Alt+F3"));
  EXPECT_EQ(window()->getMenuItemAccelString(0, 1), "Alt+F3");
  EXPECT_FALSE(DVGUISetMenuItemAccel(0, 1, 0, "Nonsense+"));
  EXPECT_FALSE(DVGUISetMenuItemAccel(7, 1, 99999, nullptr));  // the unknown key is found first
}

TEST_F(MenuTest, InkeyCodesBecomeKeysByTheFirstRowThatHoldsThem) {
  build(kSdiRecord);
  DVGUIAddMenu(-1, "&File", nullptr);
  DVGUIAddMenuItem(0, "one", record_call, nullptr, nullptr);
  const std::pair<int, const char*> cases[] = {{1, "Ctrl+A"}, {13, "Ctrl+M"},     {28, "F1"},
                                               {-1, "F2"},    {271, "Shift+Tab"}, {286, "Alt+A"},
                                               {97, "A"},     {65, "Shift+A"},    {27, "Esc"}};
  for (const auto& [inkey, shown] : cases) {
    ASSERT_TRUE(DVGUISetMenuItemAccel(0, 1, inkey, nullptr)) << inkey;
    EXPECT_EQ(window()->getMenuItemAccelString(0, 1), shown) << inkey;
  }
  EXPECT_EQ(DvGuiMainWindow::_translateDvKey(99999), 0);
}

TEST_F(MenuTest, HighlightingAnItemCallsItWithZero) {
  build(kSdiRecord);
  DVGUIAddMenu(-1, "&File", nullptr);
  DVGUIAddMenuItem(0, "one", record_call, nullptr, nullptr);
  window()->menuBar()->actions().first()->menu()->actions().first()->hover();
  window()->menuBar()->actions().first()->hover();  // the menu's own entry calls nothing
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].activated, 0);
}

TEST_F(MenuTest, DeletingAMenuInsideItsOwnCallbackIsSafe) {
  build(kSdiRecord);
  DVGUIAddMenu(-1, "&File", nullptr);
  const int item = DVGUIAddMenuItem(
      0, "one", [](int, DVvar*, int activated) { return activated && DVGUIDelAllMenues() ? 0 : 1; }, nullptr, nullptr);
  DVGUISetMenuItemAccel(0, item, 1, nullptr);
  window()->activateWindow();
  QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
  pump();
  EXPECT_TRUE(window()->menuBar()->actions().isEmpty());
}

}  // namespace
}  // namespace dv
