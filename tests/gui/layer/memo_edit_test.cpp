#include "gui/layer/widgets/memo_edit.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTextBlock>

#include "core/keyboard/keys.h"
#include "core/settings.h"
#include "core/trace/trace.h"
#include "core/util/format.h"
#include "core/util/scope.h"
#include "gui/layer/flat/edit_fields.h"
#include "gui/layer/widgets/handles.h"
#include "gui/support/main_window.h"

namespace dv {
namespace {

using test::kSdiRecord;
using test::MainWindowTest;

constexpr int kInsert = 1, kOverwrite = 0, kShift = 1;

class MemoEditTest : public MainWindowTest {
 protected:
  void SetUp() override {
    build(kSdiRecord);
    handle_ = DvGuiMemoEdit_Create(0, 10, 10, 300, 120, nullptr);
    field_ = qobject_cast<DvGuiMemoEdit*>(widget_of(handle_));
    ASSERT_TRUE(field_);
    field_->show();
  }
  void type(const char* text, int insert = kInsert) {
    for (const char* c = text; *c; ++c) DvGuiMemoEdit_ProcessKey(handle_, static_cast<unsigned char>(*c), 0, insert);
  }
  int key(int code, int shift = 0, int insert = kInsert) {
    return DvGuiMemoEdit_ProcessKey(handle_, code, shift, insert);
  }
  QString text() const { return field_->toPlainText(); }

  WidgetHandle handle_ = 0;
  DvGuiMemoEdit* field_ = nullptr;
};

TEST_F(MemoEditTest, InsertsAndOverwritesAtTheCursor) {
  type("abcdef");
  key(key::home);
  key(key::right);
  type("XY");
  EXPECT_EQ(text(), "aXYbcdef");
  type("12", kOverwrite);
  EXPECT_EQ(text(), "aXY12def");
  key(key::end);
  type("gh", kOverwrite);  // at the end of the line overwriting appends
  EXPECT_EQ(text(), "aXY12defgh");
  EXPECT_EQ(DvGuiMemoEdit_Insert(handle_, 'Z'), 1);
  EXPECT_EQ(DvGuiMemoEdit_Col(handle_), 11);
}

TEST_F(MemoEditTest, ReturnSplitsTheLineAndEditingKeysChangeTheText) {
  type("onetwo");
  for (int i = 0; i < 3; ++i) key(key::left);
  const QSignalSpy returns(field_, &DvGuiMemoEdit::returnPressed);
  EXPECT_EQ(key(key::enter), 1);
  EXPECT_EQ(returns.count(), 1);
  EXPECT_EQ(text(), "one\ntwo");
  EXPECT_EQ(DvGuiMemoEdit_Row(handle_), 1);
  EXPECT_EQ(key(key::backspace), 1);
  EXPECT_EQ(text(), "onetwo");
  EXPECT_EQ(key(key::del), 1);
  EXPECT_EQ(text(), "onewo");
  EXPECT_EQ(key(21), 1);  // Ctrl+U undoes
  EXPECT_EQ(key(25), 1);  // Ctrl+Y drops the line
  EXPECT_EQ(text(), "");
  for (const int nothing : {-9, 300, 0, 9, 27}) EXPECT_EQ(key(nothing), 0) << nothing;
}

TEST_F(MemoEditTest, CtrlYDropsTheWholeLineOfTheCursor) {
  struct Case {
    int line;
    const char* left;
    int row;
  };
  for (const Case& c : {Case{0, "two\nthree", 0}, Case{1, "one\nthree", 1}, Case{2, "one\ntwo", 1}}) {
    field_->setPlainText("one\ntwo\nthree");
    key(key::ctrl_home);
    for (int i = 0; i < c.line; ++i) key(key::down);
    key(key::right);
    EXPECT_EQ(key(25), 1);
    EXPECT_EQ(text(), c.left) << c.line;
    EXPECT_EQ(DvGuiMemoEdit_Row(handle_), c.row) << c.line;
    EXPECT_EQ(DvGuiMemoEdit_Col(handle_), 0) << c.line;
  }
}

TEST_F(MemoEditTest, AReadOnlyFieldRefusesEveryChangeButLetsTheCursorMove) {
  type("first\nsecond");
  key(key::ctrl_home);
  field_->setReadOnly(true);
  for (const int change : {int('x'), int(key::del), int(key::backspace), 21, 25}) {
    EXPECT_EQ(key(change), 0) << change;
  }
  EXPECT_EQ(key(key::insert, kShift), 0);
  EXPECT_EQ(DvGuiMemoEdit_Insert(handle_, 'y'), 1);
  EXPECT_EQ(text(), "first\nsecond");
  EXPECT_EQ(key(key::enter), 0);  // one line down
  EXPECT_EQ(DvGuiMemoEdit_Row(handle_), 1);
  key(key::right);
  EXPECT_EQ(DvGuiMemoEdit_Col(handle_), 1);
}

TEST_F(MemoEditTest, CtrlPageKeysReachTheEndsOfALongText) {
  QString lines;
  for (int i = 0; i < 30000; ++i) lines += QString("line %1\n").arg(i);
  lines += "last";
  field_->setPlainText(lines);
  key(key::ctrl_page_down);
  EXPECT_TRUE(field_->textCursor().atEnd());
  key(key::ctrl_page_up, kShift);
  EXPECT_TRUE(field_->textCursor().atStart());
  EXPECT_EQ(field_->textCursor().selectedText().size(), lines.size());  // marked all the way
}

TEST_F(MemoEditTest, TheFlagsReadAndSetAsAsked) {
  type("x");
  EXPECT_TRUE(DvGuiMemoEdit_Modified(handle_, -1));
  EXPECT_TRUE(DvGuiMemoEdit_Modified(handle_, -1));
  EXPECT_FALSE(DvGuiMemoEdit_Modified(handle_, 0));
  EXPECT_TRUE(DvGuiMemoEdit_SetOverwrite(handle_, 5));
  EXPECT_EQ(DvGuiMemoEdit_Row(0), -1);
  EXPECT_FALSE(DvGuiMemoEdit_SetFocus(0));
  EXPECT_EQ(DvGuiMemoEdit_ProcessKey(0, 'a', 0, 1), 0);
}

TEST_F(MemoEditTest, TypedBytesComeBackAsTheSameBytesUnderGuiAscii) {
  flags.guiascii = true;
  type("\x84");  // PC-8 a umlaut
  flags.guiascii = false;
  EXPECT_EQ(text(), QString::fromUtf8("\xc3\xa4"));
}

// The key trace names the main window's current screen, the one the keys are read on.
TEST_F(MemoEditTest, TheKeyTraceNamesTheCurrentScreen) {
  const ScopedValue traced_keys(DvDebugMask, 0x6030u);
  testing::internal::CaptureStderr();
  key('a');
  const std::string traced = testing::internal::GetCapturedStderr();
  const std::string screen = format("scr=%p key=97=a", static_cast<void*>(window()->currentScreen()));
  EXPECT_NE(traced.find(screen), std::string::npos) << screen << "\n" << traced;
}

}  // namespace
}  // namespace dv
