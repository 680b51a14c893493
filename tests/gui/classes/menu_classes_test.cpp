#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "core/eval/evaluator.h"
#include "core/runtime.h"
#include "core/status.h"
#include "core/util/scope.h"
#include "forms/menu/default_actions.h"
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

QMenu* file_menu(DvGuiMainWindow* window) { return window->menuBar()->actions()[0]->menu(); }

TEST_F(MenuClassesTest, TheBarListsTheEntriesItHasInTheMainWindow) {
  const Value bar = variable("bar");
  EXPECT_TRUE(bar[Ivar("lvisible")].is_true());
  EXPECT_EQ(test::show(eval_text("LEN(bar:assigned())")), "3");  // File, Recent and Deep; a separator has no id
  EXPECT_EQ(test::show(eval_text("bar:assigned(recent:getitem(1):imenuid)")), ".T.");
  EXPECT_EQ(test::show(eval_text("bar:assigned(-5)")), ".F.");
  eval_text("bar:clear()");
  EXPECT_FALSE(bar[Ivar("lvisible")].is_true());
  EXPECT_EQ(test::show(eval_text("LEN(bar:assigned())")), "0");
  EXPECT_EQ(test::show(eval_text("LEN(TOPBARNEW():assigned())")), "0");
}

TEST_F(MenuClassesTest, AnItemKnowsWhetherItsAcceleratorIsInTheMenu) {
  EXPECT_EQ(test::show(eval_text("recent:getitem(1):isaccelset")), ".T.");
  EXPECT_EQ(test::show(eval_text("file:getitem(1):isaccelset")), ".F.");
  EXPECT_EQ(test::show(eval_text("file:getitem(1):acceleratortext()")), "\"\"");
  EXPECT_EQ(test::show(eval_text("MENUITEMNEW('&Later', {|| NIL}, 1):isaccelset")), ".F.");
}

// A new item takes all its arguments; an entry of the Sub-Windows pull-down also takes its window's number.
TEST_F(MenuClassesTest, ItemsMadeOrNumberedAsSubWindowEntriesCarryTheirWindow) {
  declare_public("w") = eval_text("MENUITEMNEW('&Third', {|| NIL}, 305, 'Brings it forward', 9503)");
  EXPECT_EQ(test::show(eval_text("{w:id, w:shortcut, w:message, w:cargo, w:imenuid}")),
            "{9503, 305, \"Brings it forward\", 3, -1}");
  EXPECT_EQ(test::show(eval_text("MENUITEMNEW('Other', {|| NIL}, , , 42):cargo")), "NIL");
  declare_public("v") = eval_text("MENUITEMNEW('Later', {|| NIL})");
  eval_text("v:id := 9502");
  EXPECT_EQ(test::show(eval_text("{v:id, v:cargo}")), "{9502, 2}");
}

TEST_F(MenuClassesTest, EnabledReadsWhatTheMenuShows) {
  QAction* deep = file_menu(window())->actions()[0]->menu()->actions()[0];
  EXPECT_EQ(test::show(eval_text("recent:getitem(1):enabled")), ".T.");
  deep->setEnabled(false);
  EXPECT_EQ(test::show(eval_text("recent:getitem(1):enabled")), ".F.");
  eval_text("recent:getitem(1):enabled := .T.");
  EXPECT_TRUE(deep->isEnabled());
}

TEST_F(MenuClassesTest, AnItemDisabledBeforeTheBarIsBuiltShowsDisabled) {
  eval_text("file:additem(MENUITEMNEW('&Quit', {|| NIL}))");
  eval_text("file:getitem(3):enabled := .F.");
  eval_text("bar:display()");
  EXPECT_FALSE(file_menu(window())->actions()[2]->isEnabled());
  EXPECT_EQ(test::show(eval_text("file:getitem(3):enabled")), ".F.");
}

// The item that carried a pull-down goes once nothing holds it, and takes its entry out of the menu at once.
TEST_F(MenuClassesTest, AnItemThatGoesTakesItsEntryAlong) {
  declare_public("tools") = eval_text("POPUPNEW()");
  eval_text("tools:additem(MENUITEMNEW('&Hammer', {|| NIL}))");
  eval_text("file:additem(MENUITEMNEW('&Tools', tools))");
  eval_text("bar:display()");
  ASSERT_EQ(file_menu(window())->actions().size(), 3);
  declare_public("n");
  eval_text("n := {file:getitem(3):imenuid, tools:getitem(1):imenuid}");
  EXPECT_EQ(test::show(eval_text("LEN(bar:assigned())")), "5");
  eval_text("MENUITEMNEW('Elsewhere', tools)");  // the pull-down's carrier is another item now
  eval_text("file:delitem(3)");
  EXPECT_EQ(file_menu(window())->actions().size(), 2);
  // Neither the pull-down's entry nor those of its items are the bar's any more.
  EXPECT_EQ(test::show(eval_text("{LEN(bar:assigned()), bar:assigned(n[1]), bar:assigned(n[2])}")), "{3, .F., .F.}");
}

// The main window has one menu bar: another bar displayed takes its place, and the first comes back when displayed.
TEST_F(MenuClassesTest, AnotherBarDisplayedTakesTheMenuBarsPlace) {
  declare_public("other") = eval_text("TOPBARNEW()");
  eval_text("other:additem(MENUITEMNEW('&Edit', {|| hits := hits + 100}))");
  eval_text("other:display()");
  ASSERT_EQ(window()->menuBar()->actions().size(), 1);
  EXPECT_EQ(window()->menuBar()->actions()[0]->text(), "&Edit");
  EXPECT_EQ(test::show(eval_text("{LEN(bar:assigned()), recent:getitem(1):imenuid}")), "{0, -1}");
  eval_text("recent:getitem(1):caption := 'Not here'");  // no entry of the other bar changes
  EXPECT_EQ(window()->menuBar()->actions()[0]->menu()->actions()[0]->text(), "&Edit");
  eval_text("bar:display()");
  ASSERT_EQ(window()->menuBar()->actions().size(), 1);
  EXPECT_EQ(window()->menuBar()->actions()[0]->text(), "&File");
  EXPECT_EQ(test::show(eval_text("LEN(other:assigned())")), "0");
}

TEST_F(MenuClassesTest, OpeningAPullDownShowsItWithItsCurrentItemHighlighted) {
  EXPECT_EQ(test::show(eval_text("file:open() == file")), ".T.");
  EXPECT_EQ(test::show(eval_text("file:isopen()")), ".T.");
  QMenu* file = file_menu(window());
  EXPECT_TRUE(file->isVisible());
  EXPECT_EQ(file->activeAction(), file->actions()[0]);
  file->hide();
  eval_text("recent:getitem(1):select()");
  QMenu* recent = file->actions()[0]->menu();
  EXPECT_TRUE(recent->isVisible());
  EXPECT_EQ(recent->activeAction(), recent->actions()[0]);
  recent->hide();
  file->hide();
}

TEST_F(MenuClassesTest, AChosenItemIsCurrentInEveryMenuAboveIt) {
  eval_text("file:additem(MENUITEMNEW('&Quit', {|| hits := hits + 10}))");
  eval_text("bar:display()");
  file_menu(window())->actions()[2]->trigger();
  pump();
  EXPECT_EQ(test::show(variable("hits")), "10");
  EXPECT_EQ(test::show(eval_text("{bar:current, file:current}")), "{1, 3}");
  EXPECT_FALSE(file_menu(window())->isVisible());
}

constexpr Ivar kHeard{"heard"};

// Notes what it is asked to select.
DV_CLASS(ListeningWindows, listenwins) {
  c.exported(kHeard, Type::text, "").method("init", [](Method&) {}).method("select", [](Method& m) {
    Value heard = m.self[kHeard];
    heard = std::string(heard.text()) + test::show(m.args[1]) + " " + test::show(m.args[2]) + " " +
            test::show(m.args[3]) + "; ";
    m.self[kHeard] = heard;
    return 1;
  });
}

// The default menu's sub-window entry brings forward the window that a GUI item of a sub-window id names by its cargo,
// and leaves any other item alone.
TEST_F(MenuClassesTest, ASubWindowEntryBringsItsWindowForward) {
  DVvar*& slot = vgsRuntimeStatus.window_manager;
  declare_public("wins") = call("listenwins");
  DVvar* const before = std::exchange(slot, cpy_var(cre_var(Mode::plain, Type::nil), variable("wins")));
  const ScopeExit put_back([&] { del_var(std::exchange(slot, before)); });
  declare_public("subw") = make_block({.parameters = 2}, menu::INITIOSUBW);
  declare_public("item") = eval_text("MENUITEMNEW('Main window', NIL, NIL, NIL, 9501)");
  const struct {
    const char* call;
    const char* heard;
  } kCalls[] = {
      {"{item:cargo := 3, EVAL(subw, item, 9501)}[2]", "3 .F. NIL; 3 .F. .T.; "},
      {"EVAL(subw, item, 9699)", "3 .F. NIL; 3 .F. .T.; "},
      {"EVAL(subw, item, 9499)", ""},
      {"EVAL(subw, item, 9700)", ""},
      {"{item:cargo := 'three', EVAL(subw, item, 9501)}[2]", ""},
      {"EVAL(subw, {3}, 9501)", ""},
  };
  for (const auto& [expression, heard] : kCalls) {
    eval_text("wins:heard := ''");
    EXPECT_EQ(test::show(eval_text(expression)), "NIL") << expression;
    EXPECT_EQ(eval_text("wins:heard").text(), heard) << expression;
  }
}

}  // namespace
}  // namespace dv
