#include "gui/layer/widgets/line_edit.h"

#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTest>

#include "core/eval/evaluator.h"
#include "core/runtime.h"
#include "core/trace/trace.h"
#include "core/util/scope.h"
#include "forms/get/get.h"
#include "gui/layer/screen/screen.h"
#include "gui/support/main_window.h"
#include "support/runtime.h"

namespace dv {
namespace {

using test::kSdiRecord;
using test::MainWindowTest;

class LineEditTest : public MainWindowTest {
 protected:
  void SetUp() override {
    build(kSdiRecord);
    field_ = dynamic_cast<DvLineEdit*>(
        getDvGuiScreenPtr(0, "test")->createWidget(kGetField, 10, 10, 200, 30, "", true, nullptr, nullptr));
    ASSERT_TRUE(field_);
  }
  // The converted mask of a GET with the picture, which holds focus.
  Value focused_get(const char* picture, const char* value) {
    declare_public("v") = value;
    const Value get = exp_eval(std::string("_GETNEW(1, 1, {|x| IIF(x == NIL, v, v := x)}, 'v', '") + picture + "')");
    send(get, "setfocus");
    return get;
  }
  void focus_at(int pos) {
    field_->setCursorPosition(pos);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(field_, &in);
  }

  DvLineEdit* field_ = nullptr;
};

TEST_F(LineEditTest, KeysAndTheOtherButtonsChangeNothing) {
  field_->setText("hello");
  field_->setCursorPosition(2);
  QTest::keyClick(field_, Qt::Key_X);
  QTest::keyClick(field_, Qt::Key_Backspace);
  QTest::mouseClick(field_, Qt::RightButton);
  QTest::mouseClick(field_, Qt::MiddleButton);
  EXPECT_EQ(field_->text(), "hello");
  EXPECT_EQ(field_->cursorPosition(), 2);
  EXPECT_EQ(field_->focusPolicy(), Qt::NoFocus);
}

// The traces of the filter and of a mouse press name their events.
TEST_F(LineEditTest, TracesNameTheEvents) {
  const ScopedValue first(DvDebugMask, 0x6030u), second(DvDebugMask2, 0x8u);
  testing::internal::CaptureStderr();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  field_->eventFilter(field_, &key);
  QTest::mouseClick(field_, Qt::LeftButton);
  const std::string traced = testing::internal::GetCapturedStderr();
  for (const char* line :
       {"eventFilter()/", "event=6=KeyPress guifast=0", "mousePressEvent() event=2=MouseButtonPress\n"}) {
    EXPECT_NE(traced.find(line), std::string::npos) << line << "\n" << traced;
  }
}

TEST_F(LineEditTest, KeepsThePictureMaskAndLeavesTheLiteralsOnFocus) {
  const Get get(focused_get("@! XX-XX", "ab-cd"));
  const std::string mask = get.text_of(get_ivar::kMask);
  ASSERT_EQ(mask.size(), 5u);
  field_->setEditMask(QString::fromLatin1(mask.data(), static_cast<qsizetype>(mask.size())));
  field_->setControl(get.record());
  field_->setText("ab-cd");
  EXPECT_EQ(field_->editMask().size(), 5);
  EXPECT_TRUE(field_->isEditableChar(field_->editMask()[0]));
  EXPECT_FALSE(field_->isEditableChar(field_->editMask()[2]));
  focus_at(2);  // on the "-"
  EXPECT_EQ(field_->cursorPosition(), 3);
  EXPECT_EQ(field_->convertChar('q', field_->editMask()[0]), QChar('Q'));  // the "!" function
  EXPECT_EQ(field_->lastEditablePos(false), 4);
  EXPECT_EQ(field_->nextEditablePos(4, false), 5);
}

TEST_F(LineEditTest, AMaskWithNothingToEditSendsTheCursorToTheLastPlace) {
  field_->setText("");
  focus_at(0);
  EXPECT_EQ(field_->cursorPosition(), 0);  // no mask: it stays
  field_->setEditMask(",.,");
  field_->setText("1.2");
  focus_at(0);
  EXPECT_EQ(field_->cursorPosition(), 2);
  EXPECT_EQ(field_->lastEditablePos(false), -1);
  EXPECT_EQ(field_->nextEditablePos(0, false), 3);
}

}  // namespace
}  // namespace dv
