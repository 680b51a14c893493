#include <gtest/gtest.h>

#include "core/eval/evaluator.h"
#include "core/runtime.h"
#include "gui/classes/std_io/gui_std_io.h"
#include "gui/layer/flat/browse.h"
#include "gui/support/main_window.h"
#include "support/runtime.h"

namespace dv {
namespace {

using test::kSdiRecord;
using test::MainWindowTest;

Value eval_text(const char* expression) { return exp_eval(expression); }
int number(const char* expression) { return Value(eval_text(expression)).integer_or(-1); }

// A browse over the numbers 1 to 1000 in `at`, whose skip block counts its calls.
class BrowseClassTest : public MainWindowTest {
 protected:
  void SetUp() override {
    build(kSdiRecord);
    declare_public("at") = 1;
    declare_public("skips") = 0;
    declare_public("b") = eval_text("_gtbrowsenew(1, 1, 12, 30)");
    eval_text(
        "b:skipblock := {|n, o, to| skips := skips + 1, to := MAX(1, MIN(1000, at + n)), n := to - at, "
        "at := to, n}");
    eval_text("b:gotopblock := {|| at := 1}");
    eval_text("b:gobottomblock := {|| at := 1000}");
    eval_text("b:addcolumn(_gtbcolumnnew('At', {|| at}))");
    eval_text("b:rowcache := 10");
    settle();
  }

  void settle() {
    for (int i = 0; i < 20 && !Value(eval_text("b:stabilize()")).is_true(); ++i) pump(10);
    pump(10);
    eval_text("b:forcestable()");
  }

  // The columns and their browse hold each other, so the columns go first; the browse goes with the test's
  // temporaries.
  void TearDown() override {
    eval_text("AEVAL(ARRAY(b:colcount), {|| b:delcolumn(1)})");
    variable("b") = Value();
    MainWindowTest::TearDown();
  }

  Value browse() { return variable("b"); }

 private:
  TemporaryScope temporaries_;
};

TEST_F(BrowseClassTest, TheScrollBarArrowsMoveByTheLinesAndPagesOfTheSetting) {
  ASSERT_EQ(number("at"), 1);
  const int page = number("b:rowcache");
  ASSERT_GT(page, 2);
  const Held saved(eval_text("_aGlobSett[125]"));
  eval_text("_aGlobSett[125] := {{1, 2, 2, 2}, {2, 2, 2, 2}, {2, 2, 2, 2}, .F.}");
  PageDownClickCallback(browse().record(), 0x1);  // a plain left click: a line
  settle();
  EXPECT_EQ(number("at"), 2);
  PageDownClickCallback(browse().record(), 0x1 | 0x1000);  // with Shift: a page
  settle();
  EXPECT_EQ(number("at"), 2 + page);
  PageUpClickCallback(browse().record(), 0x1);
  settle();
  EXPECT_EQ(number("at"), 1 + page);
  _bb_gtbrowse_SendDown(browse().record());
  settle();
  EXPECT_EQ(number("at"), 2 + page);
  eval_text("_aGlobSett[125][4] := .T.");  // the click becomes the key of its move
  PageUpClickCallback(browse().record(), 0x1 | 0x10000);
  PageDownClickCallback(browse().record(), 0x1);
  EXPECT_EQ(number("INKEY()"), 18);
  EXPECT_EQ(number("INKEY()"), 24);
  declare_public("saved") = saved;
  eval_text("_aGlobSett[125] := saved");
}

// A skip block that puts something else in its browse parameter is told so.
TEST_F(BrowseClassTest, ASkipBlockThatOverwritesItsBrowseIsAnError) {
  eval_text("b:skipblock := {|n, o| o := NIL, n}");
  test::ErrorLog errors;
  eval_text("(b:down(), b:forcestable())");
  ASSERT_FALSE(errors.entries.empty());
  EXPECT_EQ(static_cast<int>(errors.entries.front().number), 346);
  EXPECT_NE(errors.entries.front().description.find("overwritten in Tbrowse:SkipBlock"), std::string::npos);
}

TEST_F(BrowseClassTest, HittingAnEndTellsTheBrowse) {
  eval_text("b:up()");
  EXPECT_TRUE(Value(eval_text("b:hittop")).is_true());
  eval_text("(b:gobottom(), b:forcestable())");
  EXPECT_EQ(number("at"), 1000);
  eval_text("b:down()");
  EXPECT_TRUE(Value(eval_text("b:hitbottom")).is_true());
  EXPECT_FALSE(Value(eval_text("b:hittop")).is_true());
}

TEST_F(BrowseClassTest, ColumnsComeAndGoByPosition) {
  eval_text("b:addcolumn(_gtbcolumnnew('Twice', {|| at * 2}))");
  eval_text("b:inscolumn(1, _gtbcolumnnew('First', {|| 0}))");
  EXPECT_EQ(number("b:colcount"), 3);
  EXPECT_EQ(test::show(eval_text("b:getcolumn(1):heading")), "\"First\"");
  EXPECT_EQ(test::show(eval_text("b:delcolumn(1):heading")), "\"First\"");
  EXPECT_EQ(number("b:colcount"), 2);
  eval_text("b:setcolumn(2, _gtbcolumnnew('Thrice', {|| at * 3}))");
  EXPECT_EQ(test::show(eval_text("b:getcolumn(2):heading")), "\"Thrice\"");
  const int before = number("b:colwidth(2)");
  eval_text("b:getcolumn(2):width := 30");
  settle();
  EXPECT_TRUE(Value(eval_text("b:stable")).is_true());
  EXPECT_GT(number("b:colwidth(2)"), before);  // thirty cells are wider than "Thrice"
}

// The standard i/o cursor stands at the pixel of the current cell's corner, once the grid has painted it.
TEST_F(BrowseClassTest, TheCursorFollowsTheCurrentCell) {
  const WidgetHandle h = static_cast<WidgetHandle>(number("b:_id"));
  const auto follows = [&] {
    EXPECT_EQ(number("ROW(.T.)"), DVGUITBrowseAbsYpos(h));
    EXPECT_EQ(number("COL(.T.)"), DVGUITBrowseAbsXpos(h));
  };
  _bb_gTbrowse_RefreshColRow4Stdio(0, 0, 1);  // the last place reported is no cell's
  eval_text("(b:down(), b:down())");
  settle();
  follows();
  ASSERT_GT(number("ROW()"), 1);
  const int x = DVGUITBrowseAbsXpos(h), y = DVGUITBrowseAbsYpos(h);
  eval_text("SETPOS(0, 0)");
  _bb_gTbrowse_RefreshColRow4Stdio(x, y, 0);  // reported already
  EXPECT_EQ(number("ROW()"), 0);
  _bb_gTbrowse_RefreshColRow4Stdio(-1, y, 1);  // not a place
  EXPECT_EQ(number("ROW()"), 0);
  _bb_gTbrowse_RefreshColRow4Stdio(x, y, 1);
  follows();
}

}  // namespace
}  // namespace dv
