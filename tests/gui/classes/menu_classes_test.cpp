#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "core/eval/evaluator.h"
#include "core/runtime.h"
#include "gui/support/main_window.h"
#include "support/runtime.h"

namespace dv {
namespace {

using test::kSdiRecord;
using test::MainWindowTest;

Value eval_text(const char* expression) { return exp_eval(expression); }

class MenuClassesTest : public MainWindowTest {
 protected:
  void SetUp() override {
    build(kSdiRecord);
    declare_public("hits") = 0;
    declare_public("bar") = eval_text("TOPBARNEW()");
    declare_public("file") = eval_text("POPUPNEW()");
    declare_public("recent") = eval_text("POPUPNEW()");
    eval_text("recent:additem(MENUITEMNEW('&Deep', {|| hits := hits + 1}, 1))");
    eval_text("file:additem(MENUITEMNEW('&Recent', recent))");
    eval_text("file:additem(MENUITEMNEW('_SEPARATOR_'))");
    eval_text("bar:additem(MENUITEMNEW('&File', file))");
    eval_text("bar:display()");
  }
};

TEST_F(MenuClassesTest, ABarDisplaysItsTreeInTheMenuBar) {
  const QList<QAction*> entries = window()->menuBar()->actions();
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ(entries[0]->text(), "&File");
  QMenu* file = entries[0]->menu();
  ASSERT_TRUE(file);
  ASSERT_EQ(file->actions().size(), 2);
  EXPECT_TRUE(file->actions()[1]->isSeparator());
  EXPECT_EQ(test::show(eval_text("recent:getitem(1):acceleratortext()")), "\"Ctrl+A\"");
}

TEST_F(MenuClassesTest, TheAcceleratorRunsTheItemsBlockOnce) {
  window()->activateWindow();
  QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
  pump();
  EXPECT_EQ(test::show(variable("hits")), "1");
}

TEST_F(MenuClassesTest, CaptionsAndStatesFollowTheItems) {
  eval_text("recent:getitem(1):caption := 'D&eeper'");
  eval_text("recent:getitem(1):checked := .T.");
  QMenu* recent = window()->menuBar()->actions()[0]->menu()->actions()[0]->menu();
  ASSERT_TRUE(recent);
  EXPECT_EQ(recent->actions()[0]->text(), "D&eeper");
  EXPECT_TRUE(recent->actions()[0]->isChecked());
  eval_text("bar:clear()");
  EXPECT_TRUE(window()->menuBar()->actions().isEmpty());
}

TEST_F(MenuClassesTest, ItemsAddedToAPullDownShowWhenTheBarIsDisplayedAgain) {
  eval_text("file:additem(MENUITEMNEW('&Quit', {|| hits := hits + 10}))");
  eval_text("recent:delitem(1)");
  eval_text("bar:display()");
  QMenu* file = window()->menuBar()->actions()[0]->menu();
  ASSERT_EQ(file->actions().size(), 3);
  EXPECT_EQ(file->actions()[2]->text(), "&Quit");
  EXPECT_TRUE(file->actions()[0]->menu()->actions().isEmpty());
}

TEST_F(MenuClassesTest, RunningTheBarShowsItsItemsAsTheyAreNow) {
  eval_text("file:additem(MENUITEMNEW('&Quit', {|| hits := hits + 10}))");
  QTimer::singleShot(50, window(), [this] { window()->doneMenuBarExec(); });
  EXPECT_EQ(test::show(eval_text("bar:exec()")), "0");
  ASSERT_EQ(window()->menuBar()->actions()[0]->menu()->actions().size(), 3);
}

}  // namespace
}  // namespace dv
