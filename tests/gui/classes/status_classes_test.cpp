#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>

#include "core/eval/evaluator.h"
#include "core/runtime.h"
#include "gui/support/main_window.h"
#include "support/runtime.h"

namespace dv {
namespace {

using test::kSdiRecord;
using test::MainWindowTest;

Value eval_text(const char* expression) { return exp_eval(expression); }

TEST_F(MainWindowTest, TheClockItemShowsTheTimeWhileTheClockRuns) {
  build(kSdiRecord);
  declare_public("bar") = eval_text("_gstatusba()");
  declare_public("clock") = eval_text("_gstatbari(3, '', 'Clock', 0, 80, .T.)");
  declare_public("note") = eval_text("_gstatbari(1, 'ready', 'Note', 81, 0, .T.)");
  eval_text("bar:additem(clock)");
  eval_text("bar:additem(note)");
  eval_text("bar:show()");
  EXPECT_EQ(test::show(eval_text("bar:startclock(1)")), ".T.");
  QTest::qWait(1300);
  const QString shown = QString::fromStdString(Value(eval_text("clock:data")).string());
  EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(shown).hasMatch()) << shown.toStdString();
  EXPECT_EQ(test::show(eval_text("bar:stopclock()")), ".T.");
  EXPECT_EQ(test::show(eval_text("clock:data")), "\"\"");
  EXPECT_EQ(test::show(eval_text("bar:stopclock()")), ".F.");  // it runs no more
  QTest::qWait(1200);
  EXPECT_EQ(test::show(eval_text("clock:data")), "\"\"");
}

// A clock started again for its item only changes its pace, and keeps reporting.
TEST_F(MainWindowTest, TheClockStartedAgainTakesTheNewInterval) {
  build(kSdiRecord);
  declare_public("bar") = eval_text("_gstatusba()");
  declare_public("clock") = eval_text("_gstatbari(3, '', 'Clock', 0, 80, .T.)");
  eval_text("bar:additem(clock)");
  eval_text("bar:show()");
  EXPECT_EQ(test::show(eval_text("bar:startclock(3600)")), ".T.");
  EXPECT_EQ(test::show(eval_text("bar:startclock(1)")), ".T.");
  EXPECT_EQ(test::show(eval_text("clock:clockinter")), "1");
  QTRY_VERIFY_WITH_TIMEOUT(!Value(eval_text("clock:data")).text_or("").empty(), 20'000);
  EXPECT_EQ(test::show(eval_text("bar:stopclock()")), ".T.");
}

TEST_F(MainWindowTest, AStatusBarWithoutAClockCannotStartOne) {
  build(kSdiRecord);
  declare_public("bar") = eval_text("_gstatusba()");
  EXPECT_EQ(test::show(eval_text("bar:startclock(1)")), ".F.");
}

}  // namespace
}  // namespace dv
