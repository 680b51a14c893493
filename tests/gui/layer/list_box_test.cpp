#include "gui/layer/flat/list_box.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <vector>

#include "core/keyboard/key_buffer.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "gui/layer/flat/fonts.h"
#include "gui/layer/input/key_table.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/screen/screen_input.h"
#include "gui/layer/widgets/handles.h"
#include "gui/layer/widgets/list_box.h"
#include "gui/support/main_window.h"
#include "support/files.h"

namespace dv {
namespace {

using test::kSdiRecord;
using test::MainWindowTest;

struct Calls {
  std::vector<int> items;
  std::vector<int> blocked;
  std::vector<int> focus;
};
Calls calls;
DVvar* const kControl = reinterpret_cast<DVvar*>(&calls);

int on_select(DVvar*, int item) {
  calls.items.push_back(item);
  calls.blocked.push_back(_BlockProcessEvents);
  return 0;
}
int on_focus(DVvar*, int gained) {
  calls.focus.push_back(gained);
  return 0;
}

class ListBoxTest : public MainWindowTest {
 protected:
  void SetUp() override {
    calls = {};
    build(kSdiRecord);
  }

  WidgetHandle list(std::initializer_list<const char*> texts, int multi = 0) {
    const WidgetHandle box = DvGuiListBox_Create(0, 10, 10, 120, 80, 0, nullptr, "tip", multi, 0);
    for (const char* text : texts) DvGuiListBox_InsertItem(box, 0, text, 1, 0);
    DvGuiListBox_SetCallbacks(box, kControl, on_focus, on_select);
    return box;
  }
  static DvGuiListBox* native(WidgetHandle box) { return qobject_cast<DvGuiListBox*>(widget_of(box)); }
};

TEST_F(ListBoxTest, ItemsGoWhereThePositionSaysAndAppendOtherwise) {
  const WidgetHandle box = list({"b"});
  DvGuiListBox_InsertItem(box, 1, "a", 1, 0);
  for (const int pos : {0, -1, 3}) DvGuiListBox_InsertItem(box, pos, "z", 1, 0);
  EXPECT_EQ(DvGuiListBox_Count(box), 5);
  EXPECT_STREQ(DvGuiListBox_ItemText(box, 1), "a");
  EXPECT_STREQ(DvGuiListBox_ItemText(box, 2), "b");
  EXPECT_EQ(DvGuiListBox_ItemText(box, 6), nullptr);
  DvGuiListBox_RemoveItem(box, 9);
  DvGuiListBox_RemoveItem(box, 1);
  EXPECT_STREQ(DvGuiListBox_ItemText(box, 1), "b");
  EXPECT_EQ(DvGuiListBox_Count(0), 0);
  EXPECT_EQ(DvGuiListBox_ItemsVisible(0), -1);
  EXPECT_EQ(DvGuiListBox_Create(99, 0, 0, 10, 10, 0, nullptr, nullptr, 0, 0), 0);
}

TEST_F(ListBoxTest, SettingAnItemRebuildsItOnlyWhenItChangedAndKeepsItsSelection) {
  const WidgetHandle box = list({"one", "two"}, 1);
  DvGuiListBox_SelectItem(box, 2, 1);
  QListWidgetItem* before = native(box)->item(1);
  EXPECT_TRUE(DvGuiListBox_SetItem(box, 2, "two", 1, 0));
  EXPECT_EQ(native(box)->item(1), before);
  EXPECT_TRUE(DvGuiListBox_SetItem(box, 2, "deux", 1, 0));
  EXPECT_STREQ(DvGuiListBox_ItemText(box, 2), "deux");
  EXPECT_TRUE(DvGuiListBox_IsSelected(box, 2));
  EXPECT_FALSE(DvGuiListBox_IsSelected(box, 1));
  EXPECT_FALSE(DvGuiListBox_SetItem(box, 3, "x", 1, 0));
  DvGuiListBox_ClearSelection(box);
  EXPECT_FALSE(DvGuiListBox_IsSelected(box, 2));
}

TEST_F(ListBoxTest, AnItemThatCannotBeSelectedStaysUnselected) {
  const WidgetHandle box = DvGuiListBox_Create(0, 10, 10, 120, 80, 0, nullptr, nullptr, 1, 0);
  DvGuiListBox_InsertItem(box, 0, "fixed", 0, 0);
  DvGuiListBox_SelectItem(box, 1, 1);
  EXPECT_FALSE(DvGuiListBox_IsSelected(box, 1));
}

TEST_F(ListBoxTest, HighlightingCallsBackOnceWithThePumpBlockedAndRestoresTheBlock) {
  const WidgetHandle box = list({"a", "b", "c"});
  _BlockProcessEvents = 0;
  DvGuiListBox_SetCurrentItem(box, 2);
  DvGuiListBox_SetCurrentItem(box, 2);
  EXPECT_EQ(calls.items, std::vector<int>{2});
  EXPECT_EQ(calls.blocked, std::vector<int>{1});
  EXPECT_EQ(_BlockProcessEvents, 0);
  _BlockProcessEvents = 1;  // a callback inside another's
  DvGuiListBox_SetCurrentItem(box, 3);
  EXPECT_EQ(_BlockProcessEvents, 1);
  _BlockProcessEvents = 0;
  EXPECT_EQ(DvGuiListBox_CurrentItem(box), 3);
  EXPECT_TRUE(DvGuiListBox_IsSelected(box, 3));  // single selection: the current item
}

// A pop-up takes the keyboard for a while and gives it back: the control is told only of real focus changes.
TEST_F(ListBoxTest, FocusCallsBackForRealChangesAndNotForPopUps) {
  const WidgetHandle box = list({"a"});
  const WidgetHandle combo = DvGuiComboBox_Create(0, 10, 100, 120, 24, 0, nullptr, nullptr);
  DvGuiComboBox_SetCallbacks(combo, kControl, on_focus, on_select);
  for (QWidget* widget : {widget_of(box), widget_of(combo)}) {
    calls = {};
    for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::TabFocusReason, Qt::MouseFocusReason}) {
      QFocusEvent in(QEvent::FocusIn, reason), out(QEvent::FocusOut, reason);
      QApplication::sendEvent(widget, &in);
      QApplication::sendEvent(widget, &out);
    }
    EXPECT_EQ(calls.focus, (std::vector<int>{1, 0, 1, 0})) << widget->metaObject()->className();
  }
}

TEST_F(ListBoxTest, ATypedLetterChoosesTheFirstSelectableItemWithThatAccelerator) {
  const WidgetHandle box = list({"&apple", "&banana", "cherry"});
  DvGuiListBox_InsertItem(box, 0, "&Blueberry", 0, 0);
  DvGuiListBox_InsertItem(box, 1, "&Bramble", 0, 0);  // first, but cannot be chosen
  native(box)->show();
  QTest::keyClick(native(box), Qt::Key_B);
  EXPECT_EQ(DvGuiListBox_CurrentItem(box), 3);
  QTest::keyClick(native(box), Qt::Key_C);  // no "&c": the list's own search
  EXPECT_STREQ(DvGuiListBox_ItemText(box, DvGuiListBox_CurrentItem(box)), "cherry");
}

// In a list of many selections a letter moves the highlight as the arrow keys do: which items are chosen stays the
// user's.
TEST_F(ListBoxTest, ATypedLetterInAListOfManySelectionsChoosesNothing) {
  const WidgetHandle box = list({"&apple", "&banana", "cherry"}, 1);
  DvGuiListBox_SelectItem(box, 1, 1);
  native(box)->show();
  QTest::keyClick(native(box), Qt::Key_B);
  EXPECT_EQ(DvGuiListBox_CurrentItem(box), 2);
  EXPECT_EQ(calls.items, std::vector<int>{2});
  EXPECT_TRUE(DvGuiListBox_IsSelected(box, 1));
  EXPECT_FALSE(DvGuiListBox_IsSelected(box, 2));
}

TEST_F(ListBoxTest, ColourPairsCountOnlyWhenBothColoursAreSet) {
  const WidgetHandle box = list({"a"});
  DvGuiListBox* shown = native(box);
  DvGuiListBox_SetColor(box, 7, 255, 0, 0);
  EXPECT_FALSE(shown->colourPair(true, true));
  DvGuiListBox_SetColor(box, 8, 0, 0, 255);
  ASSERT_TRUE(shown->colourPair(true, true));
  EXPECT_EQ(shown->colourPair(true, true)->second, QColor(0, 0, 255));
  DvGuiListBox_SetColor(box, 7, -1, 0, 0);
  EXPECT_FALSE(shown->colourPair(true, true));
  DvGuiListBox_SetColor(box, 0, 1, 2, 3);
  DvGuiListBox_SetColor(box, 9, 1, 2, 3);
  for (const bool focused : {false, true}) EXPECT_FALSE(shown->colourPair(focused, false));
}

TEST_F(ListBoxTest, TextsReadBackAsTheyWereGivenAlsoUnderGuiAscii) {
  const WidgetHandle box = list({"K\xe4se"});
  EXPECT_STREQ(DvGuiListBox_ItemText(box, 1), "K\xe4se");
  flags.guiascii = true;
  DvGuiListBox_InsertItem(box, 0, "K\x84se", 1, 0);  // PC-8
  EXPECT_EQ(native(box)->item(1)->text(), QString::fromUtf8("K\xc3\xa4se"));
  EXPECT_STREQ(DvGuiListBox_ItemText(box, 2), "K\x84se");
  flags.guiascii = false;
}

TEST_F(ListBoxTest, TextsAndTypedLettersAreInTheCodePageOfTheListsFont) {
  QFont* cyrillic = DVGUIfontConstruct("", 12);
  DVGUIfontCharset(cyrillic, 5);  // ISO 8859-5: 0xD0 is a small a
  const WidgetHandle box = DvGuiListBox_Create(0, 10, 10, 120, 80, 0, cyrillic, nullptr, 0, 0);
  DVGUIfontDestruct(cyrillic);
  DvGuiListBox_InsertItem(box, 0, "\xD0", 1, 0);
  EXPECT_EQ(native(box)->item(0)->text(), QString(QChar(0x0430)));
  EXPECT_STREQ(DvGuiListBox_ItemText(box, 1), "\xD0");
  EXPECT_TRUE(DvGuiListBox_SetItem(box, 1, "\xD0", 1, 0));
  EXPECT_EQ(native(box)->item(0)->text(), QString(QChar(0x0430)));
  if (dvGuiKeyMap.empty()) DVQinkeyDefTransl(nullptr);
  DvGuiScreen* screen = native(box)->screen();
  ASSERT_TRUE(screen);
  native(box)->show();
  native(box)->activateWindow();
  native(box)->setFocus();
  pump();
  ASSERT_EQ(QApplication::focusWidget(), native(box));
  _key_buf.clear();
  screen->startCollectKeys(kCollectKeyboard);
  QKeyEvent typed(QEvent::KeyPress, 0x0410, Qt::NoModifier, QString(QChar(0x0430)));
  QApplication::sendEvent(native(box), &typed);
  screen->stopCollectKeys();
  ASSERT_FALSE(_key_buf.empty());
  EXPECT_EQ(_key_buf.take(), 0xD0);
  _key_buf.clear();
}

TEST_F(ListBoxTest, APictureItemShowsItsPictureAndFileNameAndAMissingPictureIsEmpty) {
  const test::TempFolder folder;
  QImage dot(12, 10, QImage::Format_RGB32);
  dot.fill(Qt::red);
  ASSERT_TRUE(dot.save("dot.png"));
  const WidgetHandle box = list({});
  DvGuiListBox_InsertItem(box, 0, "dot.png", 1, 1);
  DvGuiListBox_InsertItem(box, 0, "/nonexistent/picture.png", 1, 1);
  DvGuiListBox_SetItem(box, 1, "dot.png", 1, 1);  // the same: kept
  const DvGuiLbItem* shown = native(box)->itemAt(1);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->isBitmap());
  EXPECT_EQ(shown->data(Qt::DecorationRole).value<QPixmap>().size(), QSize(12, 10));
  const DvGuiLbItem* missing = native(box)->itemAt(2);
  EXPECT_EQ(missing->text(), "/nonexistent/picture.png");
  EXPECT_TRUE(missing->data(Qt::DecorationRole).isNull());
}

TEST_F(ListBoxTest, TopAndBottomItemsFollowScrolling) {
  const WidgetHandle box = list({});
  for (int i = 0; i < 50; ++i) DvGuiListBox_InsertItem(box, 0, std::to_string(i).c_str(), 1, 0);
  native(box)->show();
  pump();
  EXPECT_EQ(DvGuiListBox_TopItem(box), 1);
  const int visible = DvGuiListBox_ItemsVisible(box);
  EXPECT_GT(visible, 0);
  EXPECT_EQ(DvGuiListBox_BottomItem(box), visible + 1);
  DvGuiListBox_SetTopItem(box, 20);
  EXPECT_EQ(DvGuiListBox_TopItem(box), 20);
  // The item named, counted from 1, comes into view at the bottom; the one after it is not whole on view.
  const QWidget* shown = native(box)->viewport();
  const auto whole = [&](int row) {
    return shown->rect().contains(native(box)->visualItemRect(native(box)->item(row)));
  };
  DvGuiListBox_SetBottomItem(box, 35);
  EXPECT_TRUE(whole(34));
  EXPECT_FALSE(whole(35));
  EXPECT_GT(DvGuiListBox_TopItem(box), 35 - visible);
  DvGuiListBox_SetBottomItem(box, 1);
  EXPECT_EQ(DvGuiListBox_TopItem(box), 1);
  // The list reaches from the box's corner as far as it shows; the scroll bar and the frame's far side are the box's.
  EXPECT_EQ(DvGuiListBox_HitTest(box, 10, 10), kHitList);
  EXPECT_EQ(DvGuiListBox_HitTest(box, 12 + 5, 12 + 5), kHitList);
  EXPECT_EQ(DvGuiListBox_HitTest(box, 10 + shown->width(), 10 + shown->height()), kHitList);
  EXPECT_EQ(DvGuiListBox_HitTest(box, 10 + shown->width() + 1, 12), kHitListFrame);
  EXPECT_EQ(DvGuiListBox_HitTest(box, 10 + 120, 10 + 80), kHitListFrame);
  EXPECT_EQ(DvGuiListBox_HitTest(box, 10 + 121, 12), kHitOutside);
  EXPECT_EQ(DvGuiListBox_HitTest(box, 300, 300), kHitOutside);
}

TEST_F(ListBoxTest, AComboBoxShowsTheListsItemsAndClosesByAClickOnTheCurrentOne) {
  const WidgetHandle drop = DvGuiListBox_Create(0, -10000, -10000, 120, 80, 0, nullptr, nullptr, 0, 0);
  const WidgetHandle combo = DvGuiComboBox_Create(0, 10, 10, 120, 24, 0, nullptr, nullptr);
  for (const char* text : {"red", "green", "blue"}) DvGuiListBox_InsertItem(drop, 0, text, 1, 0);
  EXPECT_FALSE(DvGuiComboBox_SetListBox(combo, 0));
  ASSERT_TRUE(DvGuiComboBox_SetListBox(combo, drop));
  DvGuiComboBox_SetCallbacks(combo, kControl, on_focus, on_select);
  auto* shown = qobject_cast<DvGuiComboBox*>(widget_of(combo));
  EXPECT_EQ(shown->count(), 3);
  EXPECT_TRUE(DvGuiComboBox_SetCurItem(combo, 2));
  EXPECT_FALSE(DvGuiComboBox_SetCurItem(combo, 4));
  EXPECT_EQ(DvGuiComboBox_CurItem(combo), 2);
  EXPECT_FALSE(DvGuiComboBox_OpenListBox(combo, 2));
  shown->show();
  ASSERT_TRUE(DvGuiComboBox_OpenListBox(combo, 1));
  pump();
  EXPECT_TRUE(DvGuiComboBox_IsOpen(combo));
  DvGuiListBox_SetCurrentItem(drop, 3);
  ASSERT_TRUE(DvGuiComboBox_OpenListBox(combo, 0));
  pump(300);
  EXPECT_FALSE(DvGuiComboBox_IsOpen(combo));
  EXPECT_EQ(DvGuiComboBox_CurItem(combo), 3);
  const QPoint corner = shown->mapTo(shown->screen(), QPoint(0, 0));
  const int x = corner.x(), y = corner.y();
  EXPECT_EQ(DvGuiComboBox_HitTest(combo, x, y), kHitTopLeft);
  EXPECT_EQ(DvGuiComboBox_HitTest(combo, x - 1, y), kHitOutside);
  EXPECT_EQ(DvGuiComboBox_HitTest(combo, x + 60, y + 12), kHitInside);
  EXPECT_EQ(DvGuiComboBox_HitTest(combo, x + 120, y + 24), kHitBottomRight);
  EXPECT_EQ(DvGuiComboBox_HitTest(combo, x + 120, y + 5), kHitRight);
}

// The closed combo box shows its item as the list does: "&Green" looks as "Green" does.
TEST_F(ListBoxTest, AComboBoxShowsItsItemWithoutTheAcceleratorMark) {
  QImage pictures[2];
  const char* const texts[] = {"&Green", "Green"};
  for (int i = 0; i < 2; ++i) {
    const WidgetHandle drop = DvGuiListBox_Create(0, -10000, -10000, 120, 80, 0, nullptr, nullptr, 0, 0);
    const WidgetHandle combo = DvGuiComboBox_Create(0, 10, 10 + 40 * i, 120, 24, 0, nullptr, nullptr);
    DvGuiListBox_InsertItem(drop, 0, texts[i], 1, 0);
    ASSERT_TRUE(DvGuiComboBox_SetListBox(combo, drop));
    QWidget* shown = widget_of(combo);
    shown->show();
    pump();
    pictures[i] = shown->grab().toImage();
  }
  EXPECT_EQ(pictures[0], pictures[1]);
  EXPECT_EQ(without_accelerator("&&Salt && &Pepper&"), "&Salt & Pepper");
}

TEST_F(ListBoxTest, DeletingTheComboBoxTakesTheListWithItOnce) {
  const WidgetHandle drop = DvGuiListBox_Create(0, -10000, -10000, 120, 80, 0, nullptr, nullptr, 0, 0);
  const WidgetHandle combo = DvGuiComboBox_Create(0, 10, 10, 120, 24, 0, nullptr, nullptr);
  ASSERT_TRUE(DvGuiComboBox_SetListBox(combo, drop));
  EXPECT_TRUE(DvGuiComboBox_Delete(combo));
  pump();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(widget_of(combo), nullptr);
  EXPECT_EQ(widget_of(drop), nullptr);
  EXPECT_FALSE(DVGUIDeleteWidget(drop));
  EXPECT_FALSE(DvGuiComboBox_Delete(combo));
}

}  // namespace
}  // namespace dv
