#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "core/eval/evaluator.h"
#include "core/runtime.h"
#include "core/status.h"
#include "core/util/scope.h"
#include "forms/controls/list_box/list_box.h"
#include "gui/classes/std_io/gui_std_io.h"
#include "gui/layer/flat/fonts.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/widgets/list_box.h"
#include "gui/support/main_window.h"
#include "support/files.h"
#include "support/runtime.h"

namespace dv {
namespace {

using test::kSdiRecord;
using test::MainWindowTest;

Value eval_text(const char* expression) { return exp_eval(expression); }
int number(const char* expression) { return Value(eval_text(expression)).integer_or(-1); }

template <typename Widget>
Widget* only_widget() {
  Widget* found = nullptr;
  for (QWidget* widget : QApplication::allWidgets()) {
    if (auto* typed = qobject_cast<Widget*>(widget)) {
      EXPECT_EQ(found, nullptr) << "more than one";
      found = typed;
    }
  }
  return found;
}

// A GUI list box made by `maker`, holding the items "1" to `count`, on the screen in `b`.
class ShownListBoxTest : public MainWindowTest {
 protected:
  void show(const char* maker, int count) {
    declare_public("b") = eval_text(maker);
    eval_text(("AEVAL(ARRAY(" + std::to_string(count) + "), {|x, i| b:additem(LTRIM(STR(i)))})").c_str());
    eval_text("b:display()");
    pump(10);
    list_ = only_widget<DvGuiListBox>();
  }

  void TearDown() override {
    variable("b") = Value();
    variable("log") = Value();
    variable("p") = Value();
    variable("d") = Value();
    MainWindowTest::TearDown();
  }

  DvGuiListBox* list_ = nullptr;

 private:
  ScopedValue<IoMode> mode_{vgsRuntimeStatus._GlobAppInit, kGuiMode};
  TemporaryScope temporaries_;
};

// A list box of 60 items.
class ListBoxClassTest : public ShownListBoxTest {
 protected:
  void SetUp() override {
    build(kSdiRecord);
    show("_glistboxn(20, 20, 160, 200, .F., .T.)", 60);
    ASSERT_NE(list_, nullptr);
  }
};

// A list over rows of the screen shows an item on each of them, as ACHOICE over those rows does in terminal mode.
TEST_F(ShownListBoxTest, AListOverEightRowsShowsEightItems) {
  build(kSdiRecord);
  // Rows 1 to 8 of the text font, in pixels: the bottom edge is the last pixel the box covers.
  const int row = DVGUIfontHeight(gui_io::text_font());
  show(("_glistboxn(" + std::to_string(row) + ", 10, " + std::to_string(9 * row - 1) + ", 200, .F., .T.)").c_str(), 30);
  ASSERT_NE(list_, nullptr);
  EXPECT_EQ(number("b:itemsvisib"), 8);
  EXPECT_EQ(list_->visualItemRect(list_->item(7)).bottom(), list_->viewport()->height() - 1);
}

TEST_F(ListBoxClassTest, ScrollMovesTheCurrentItemAndTheWidgetByLinesAndPages) {
  const int page = number("b:itemsvisib");
  ASSERT_GT(page, 1);
  eval_text("b:scroll(-3075)");  // a line down
  EXPECT_EQ(number("b:curritemno"), 2);
  eval_text("b:scroll(-3077)");  // a page down
  EXPECT_EQ(number("b:curritemno"), 2 + page);
  EXPECT_EQ(list_->currentRow() + 1, 2 + page);
  EXPECT_EQ(list_->topRow() + 1, 1 + page);
  eval_text("b:scroll(-3076)");  // a page up
  EXPECT_EQ(number("b:curritemno"), 2);
  EXPECT_EQ(list_->topRow() + 1, 1);
  eval_text("b:scroll(-3074)");
  eval_text("b:scroll(-3074)");  // above the first item the box stays on it
  EXPECT_EQ(number("b:curritemno"), 1);
  EXPECT_TRUE(eval_text("b:hittop").is_true());
  eval_text("b:scroll('x')");
  EXPECT_EQ(number("b:curritemno"), 1);
}

TEST_F(ListBoxClassTest, SetTopScrollsTheShownWidgetAndKeepsTheBaseAnswers) {
  EXPECT_TRUE(eval_text("b:settop(30)").is_true());
  EXPECT_EQ(list_->topRow() + 1, 30);
  EXPECT_EQ(number("b:topitem"), 30);
  EXPECT_FALSE(eval_text("b:settop(61)").is_true());
  EXPECT_EQ(list_->topRow() + 1, 30);
}

TEST_F(ListBoxClassTest, TheCurrentItemIsTheWidgets) {
  eval_text("b:curritemno := 12");
  EXPECT_EQ(list_->currentRow() + 1, 12);
  eval_text("b:curritemno := 99");  // refused: the item stays
  EXPECT_EQ(list_->currentRow() + 1, 12);
  EXPECT_EQ(number("b:curritemno"), 12);
  list_->setCurrentRow(20);  // the user's choice
  EXPECT_EQ(number("b:curritemno"), 21);
}

// Whether the user highlights an item in the widget or the program moves the current item, the selection block
// learns each accepted item once.
TEST_F(ListBoxClassTest, TheSelectionBlockLearnsEveryNewItemOnce) {
  declare_public("log") = "";
  eval_text("b:sblock := {|o, nItem| log += LTRIM(STR(nItem)) + ' '}");
  list_->setCurrentRow(9);  // the user's choice
  pump(10);
  eval_text("b:select(4)");
  eval_text("b:nextitem()");
  eval_text("b:curritemno := 5");   // the current one again
  eval_text("b:curritemno := 99");  // refused
  EXPECT_EQ(std::string(variable("log").text_or("")), "10 4 5 5 ");
  EXPECT_EQ(list_->currentRow() + 1, 5);
}

TEST_F(ListBoxClassTest, ToolTipAndGuiColourSetAfterTheFirstDisplayReachTheWidget) {
  eval_text("b:tooltip := 'Pick one'");
  EXPECT_EQ(list_->toolTip().toStdString(), "Pick one");
  eval_text("b:tooltip := ''");
  EXPECT_TRUE(list_->toolTip().isEmpty());
  eval_text("b:guicolor := 'R/G,B/W,R/G,B/W'");
  const auto pair = list_->colourPair(false, false);
  ASSERT_TRUE(pair.has_value());
  const QColor text = pair->first;
  eval_text("b:guicolor := 'B/W,R/G,B/W,R/G'");
  ASSERT_TRUE(list_->colourPair(false, false).has_value());
  EXPECT_NE(list_->colourPair(false, false)->first, text);
}

// A list that does not drop down always shows its items, whatever open and close were told.
TEST_F(ListBoxClassTest, AListThatDoesNotDropDownIsAlwaysOpen) {
  EXPECT_TRUE(eval_text("b:isopen").is_true());
  eval_text("b:close()");
  EXPECT_TRUE(eval_text("b:isopen").is_true());
  EXPECT_EQ(list_->count(), 60);
}

// move(nRow, nCol): the box and its widget go to the new corner and keep their size, items and current item.
TEST_F(ListBoxClassTest, MoveTakesTheBoxAndItsWidgetToTheNewCorner) {
  const auto edge = [](list_box::LBox which) { return list_box::entry(variable("b"), which).integer_or(-1); };
  eval_text("b:select(7)");
  const QSize size = list_->size();
  eval_text("b:move(30, 45)");
  pump(10);
  ASSERT_EQ(only_widget<DvGuiListBox>(), list_);
  EXPECT_EQ(list_->mapTo(list_->screen()->canvas(), QPoint(0, 0)), QPoint(45, 30));
  EXPECT_EQ(list_->size(), size);
  EXPECT_EQ(list_->count(), 60);
  EXPECT_EQ(list_->currentRow() + 1, 7);
  using enum list_box::LBox;
  EXPECT_EQ((std::vector<int>{edge(top), edge(left), edge(bottom), edge(right)}), (std::vector<int>{30, 45, 170, 225}));
  eval_text("b:move(50, 60, .T.)");  // in pixels, whatever the box was made in
  EXPECT_EQ(list_->mapTo(list_->screen()->canvas(), QPoint(0, 0)), QPoint(60, 50));
  eval_text("b:move('x', 5)");  // refused
  EXPECT_EQ((std::vector<int>{edge(top), edge(left)}), (std::vector<int>{50, 60}));
}

// Where the user scrolled the list stays as it is; a redraw only brings the current item into view.
TEST_F(ListBoxClassTest, RedrawingKeepsTheUsersScrollingAndTheCurrentItemInView) {
  const auto in_view = [&](int item) {
    return list_->viewport()->rect().contains(list_->visualItemRect(list_->item(item - 1)));
  };
  list_->scrollToItem(list_->item(35), QAbstractItemView::PositionAtTop);  // the user scrolls down
  pump(10);
  ASSERT_EQ(list_->topRow() + 1, 36);
  list_->setCurrentRow(38);  // and clicks the third item on view
  pump(10);
  EXPECT_EQ(number("b:curritemno"), 39);
  EXPECT_EQ(list_->topRow() + 1, 36);
  eval_text("b:select(37)");
  EXPECT_EQ(list_->topRow() + 1, 36);
  eval_text("b:select(58)");
  EXPECT_TRUE(in_view(58));
  // A box shown for the first time shows its current item, also one far down the list.
  declare_public("d") = eval_text("_glistboxn(20, 300, 160, 480, .F., .T.)");
  eval_text("AEVAL(ARRAY(60), {|x, i| d:additem(LTRIM(STR(i)))})");
  eval_text("d:select(50)");
  eval_text("d:display()");
  pump(10);
  DvGuiListBox* other = nullptr;
  for (QWidget* widget : QApplication::allWidgets()) {
    if (auto* found = qobject_cast<DvGuiListBox*>(widget); found && found != list_) other = found;
  }
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->viewport()->rect().contains(other->visualItemRect(other->item(49))));
  variable("d") = Value();
}

TEST_F(ListBoxClassTest, ClearEmptiesTheWidget) {
  EXPECT_TRUE(eval_text("b:clear()").is_true());
  EXPECT_EQ(list_->count(), 0);
  eval_text("b:additem('again')");
  EXPECT_EQ(list_->count(), 1);
  EXPECT_EQ(list_->item(0)->text().toStdString(), "again");
}

TEST_F(ListBoxClassTest, FocusIsTheBoxsOrTheWidgetsAndKillFocusTakesItFromBoth) {
  EXPECT_FALSE(eval_text("b:hasfocus").is_true());
  eval_text("b:setfocus()");
  pump(10);
  EXPECT_TRUE(eval_text("b:hasfocus").is_true());
  eval_text("b:killfocus()");
  pump(10);
  EXPECT_FALSE(list_->hasFocus());
  EXPECT_FALSE(eval_text("b:hasfocus").is_true());
}

// Giving up the focus of a widget that holds the keyboard runs the focus block once, from the call itself, and ends
// as any real change does.
TEST_F(ListBoxClassTest, KillFocusOnAWidgetWithTheKeyboardTakesEffectOnce) {
  declare_public("log") = "";
  eval_text("b:fblock := {|o, lFocus| log += IIF(lFocus, 'in ', 'out ')}");
  list_->activateWindow();
  eval_text("b:setfocus()");
  pump(50);
  ASSERT_TRUE(list_->hasFocus());
  eval_text("b:killfocus()");
  EXPECT_FALSE(list_->hasFocus());
  EXPECT_EQ(std::string(variable("log").text_or("")), "in out ");
  EXPECT_TRUE(list_box::flag(variable("b"), list_box::LBox::status));
  eval_text("b:killfocus()");  // no change: only the status goes
  EXPECT_FALSE(list_box::flag(variable("b"), list_box::LBox::status));
  EXPECT_EQ(std::string(variable("log").text_or("")), "in out ");
}

TEST_F(ListBoxClassTest, FilterKeysIsTheWidgetsOwnFlag) {
  EXPECT_FALSE(eval_text("b:filterkeys").is_true());
  eval_text("b:filterkeys := .T.");
  EXPECT_TRUE(list_->bWidgetNeedKeys);
  EXPECT_TRUE(eval_text("b:filterkeys").is_true());
  eval_text("b:filterkeys := 1");  // not a logical: kept
  EXPECT_TRUE(eval_text("b:filterkeys").is_true());
  eval_text("b:filterkeys := .F.");
  EXPECT_FALSE(list_->bWidgetNeedKeys);
}

// What a program gives the object form of the constructor: a corner and a size.
constexpr Ivar kX{"x"}, kY{"y"}, kWidth{"width"}, kHeight{"height"};
DV_CLASS(Point, t_point) { c.exported(kX).exported(kY); }
DV_CLASS(Dimension, t_dimension) { c.exported(kWidth).exported(kHeight); }

// A list box of ten items in which the user may choose many.
class ManySelectionsTest : public ShownListBoxTest {
 protected:
  void SetUp() override {
    build(kSdiRecord);
    declare_public("p") = eval_text("t_point()");
    declare_public("d") = eval_text("t_dimension()");
    eval_text("(p:x := 20, p:y := 20, d:width := 160, d:height := 200)");
    show("_glistboxn(NIL, NIL, p, d, 1)", 10);
    ASSERT_NE(list_, nullptr);
    ASSERT_EQ(list_->selectionMode(), QAbstractItemView::MultiSelection);
  }
};

TEST_F(ManySelectionsTest, TheUsersChoicesOutliveMovesAndRedrawing) {
  list_->item(1)->setSelected(true);  // the user chooses items 2 and 5
  list_->item(4)->setSelected(true);
  eval_text("b:select(7)");
  eval_text("b:nextitem()");
  eval_text("b:killfocus()");
  EXPECT_EQ(number("b:curritemno"), 8);
  EXPECT_EQ(number("b:selectedco"), 2);
  EXPECT_EQ(number("b:firstselected()"), 2);
  EXPECT_EQ(number("b:nextselected(2)"), 5);
  EXPECT_FALSE(list_->item(7)->isSelected());  // the current item is only highlighted
  EXPECT_TRUE(list_->item(1)->isSelected());
  eval_text("b:deselectitem(2)");
  EXPECT_FALSE(list_->item(1)->isSelected());
  EXPECT_TRUE(list_->item(4)->isSelected());
}

// The box keeps where the last search of the selection stopped.
TEST_F(ManySelectionsTest, TheSearchOfTheSelectionKeepsItsPosition) {
  list_->item(1)->setSelected(true);
  list_->item(4)->setSelected(true);
  const auto kept = [&] { return list_box::entry(variable("b"), list_box::LBox::selection_position).integer_or(-1); };
  EXPECT_EQ(number("b:firstselected()"), 2);
  EXPECT_EQ(kept(), 2);
  EXPECT_EQ(number("b:nextselected(2)"), 5);
  EXPECT_EQ(kept(), 5);
  EXPECT_EQ(number("b:nextselected(5)"), 0);
  EXPECT_EQ(kept(), 0);
  EXPECT_EQ(number("b:nextselected()"), 5);
  EXPECT_EQ(kept(), 5);
}

class ComboBoxClassTest : public MainWindowTest {
 protected:
  void SetUp() override { build(kSdiRecord); }

  // A drop-down list of three items in `c`, with the block assigned, on the screen; the block may write to `log`.
  DvGuiComboBox* three_items_with(const char* block) {
    declare_public("log") = "";
    declare_public("c") = eval_text("_gcombobox(20, 20, 40, 260, .T., .T.)");
    eval_text("AEVAL({'one', 'two', 'three'}, {|x| c:additem(x)})");
    eval_text(block);
    eval_text("c:display()");
    return only_widget<DvGuiComboBox>();
  }
  static std::string log() { return std::string(variable("log").text_or("")); }
  void TearDown() override {
    variable("c") = Value();
    variable("log") = Value();
    MainWindowTest::TearDown();
  }

 private:
  ScopedValue<IoMode> mode_{vgsRuntimeStatus._GlobAppInit, kGuiMode};
  TemporaryScope temporaries_;
};

// Its own pop-up takes the keyboard from the combo box while it is open: the box keeps its focus, and the list stays
// open.
TEST_F(ComboBoxClassTest, OpeningTheListOfAFocusedBoxLeavesItsFocusAlone) {
  DvGuiComboBox* combo = three_items_with("c:fblock := {|o, lFocus| log += IIF(lFocus, 'in ', 'out ')}");
  ASSERT_NE(combo, nullptr);
  combo->activateWindow();
  eval_text("c:setfocus()");
  pump(50);
  ASSERT_TRUE(combo->hasFocus());
  eval_text("c:open()");
  pump(300);
  EXPECT_TRUE(eval_text("c:isopen").is_true());
  EXPECT_TRUE(eval_text("c:hasfocus").is_true());
  eval_text("c:close()");
  pump(300);
  EXPECT_FALSE(eval_text("c:isopen").is_true());
  eval_text("c:killfocus()");
  EXPECT_EQ(log(), "in out ");
  EXPECT_FALSE(combo->hasFocus());
}

TEST_F(ComboBoxClassTest, TheSelectionBlockLearnsAnItemHighlightedInTheListOnce) {
  DvGuiComboBox* combo = three_items_with("c:sblock := {|o, nItem| log += LTRIM(STR(nItem)) + ' '}");
  ASSERT_NE(combo, nullptr);
  combo->listBox()->setCurrentRow(2);
  pump(10);
  EXPECT_EQ(number("c:curritemno"), 3);
  EXPECT_EQ(combo->currentIndex(), 2);
  eval_text("c:select(1)");
  EXPECT_EQ(log(), "3 1 ");
}

// An item that the user chooses in the closed box, by an arrow key or by its letter, becomes the box's current one as
// a click would make it: the members answer it, the selection block learns it, and the next display keeps it.
TEST_F(ComboBoxClassTest, AnItemChosenByAKeyBecomesTheBoxsCurrentOne) {
  DvGuiComboBox* combo =
      three_items_with("{c:additem('&four'), c:select(1), c:sblock := {|o, nItem| log += LTRIM(STR(nItem)) + ' '}}");
  ASSERT_NE(combo, nullptr);
  const struct {
    int key;
    int chosen;
  } kKeys[] = {{Qt::Key_Down, 2}, {Qt::Key_F, 4}, {Qt::Key_Up, 3}};
  for (const auto& [key, chosen] : kKeys) {
    QTest::keyClick(combo, Qt::Key(key));
    pump(10);
    EXPECT_EQ(combo->currentIndex(), chosen - 1);
    EXPECT_EQ(list_box::current_item(variable("c")), chosen);
    eval_text("c:display()");
    EXPECT_EQ(combo->currentIndex(), chosen - 1) << "the display keeps what the user chose";
    EXPECT_EQ(number("c:curritemno"), chosen);
  }
  EXPECT_EQ(log(), "2 4 3 ");
}

TEST_F(ComboBoxClassTest, AnItemThatNamesAPictureFileShowsThePicture) {
  const test::TempFolder folder;
  const std::string file = folder.path() + "/dot.png";
  QImage image(7, 5, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(file), "PNG"));
  declare_public("picture") = file;
  declare_public("c") = eval_text("_gcombobox(20, 20, 40, 260, .T., .T.)");
  eval_text("c:additem('plain')");
  eval_text("c:additem(picture, 0, NIL, .T., .T.)");
  eval_text("c:display()");
  pump(10);
  DvGuiListBox* list = only_widget<DvGuiListBox>();
  DvGuiComboBox* combo = only_widget<DvGuiComboBox>();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_TRUE(combo->itemData(0, Qt::DecorationRole).isNull());
  const QPixmap shown = combo->itemData(1, Qt::DecorationRole).value<QPixmap>();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.size(), QSize(7, 5));
  EXPECT_EQ(shown.toImage().pixelColor(3, 2), QColor(Qt::red));
  EXPECT_TRUE(list->itemAt(2)->isBitmap());
  eval_text("c:curritemno := 2");
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(number("c:curritemno"), 2);
}

}  // namespace
}  // namespace dv
