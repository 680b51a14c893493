#include <gtest/gtest.h>

#include "core/eval/evaluator.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/util/scope.h"
#include "gui/layer/flat/edit_fields.h"
#include "gui/layer/widgets/handles.h"
#include "gui/layer/widgets/memo_edit.h"
#include "gui/support/main_window.h"
#include "support/runtime.h"

namespace dv {
namespace {

using test::kSdiRecord;
using test::MainWindowTest;

// The key step only runs in GUI mode; the keys come through the keyboard buffer.
class MemoKeysTest : public MainWindowTest {
 protected:
  void SetUp() override {
    build(kSdiRecord);
    handle_ = DvGuiMemoEdit_Create(0, 10, 10, 300, 120, nullptr);
    field_ = qobject_cast<DvGuiMemoEdit*>(widget_of(handle_));
    ASSERT_TRUE(field_);
    field_->show();
    declare_public("w") = static_cast<double>(handle_);
  }
  std::string step(const char* keys, const char* udf = "''", int mode = 1) {
    const ScopedValue gui(vgsRuntimeStatus._GlobAppInit, kGuiMode);
    call("__keyboard", keys, false);
    return test::show(exp_eval("MEMOEDITHA(" + std::string(udf) + ", " + std::to_string(mode) + ", 0, 0, .T., w)"));
  }

  WidgetHandle handle_ = 0;
  DvGuiMemoEdit* field_ = nullptr;
};

TEST_F(MemoKeysTest, OutsideGuiModeItAnswersZeroAtOnce) {
  EXPECT_EQ(test::show(exp_eval("MEMOEDITHA('', 1, 0, 0, .T., w)")), "0");
}

TEST_F(MemoKeysTest, KeysGoToTheWidgetAndTheEndingKeysAnswer) {
  flags.insert = true;
  EXPECT_EQ(step("a"), "0");
  EXPECT_EQ(step("b"), "0");
  EXPECT_EQ(field_->toPlainText(), "ab");
  EXPECT_EQ(step("\x17"), "202");  // Ctrl+W saves
  settings.memo_abort_query = 0;
  EXPECT_EQ(step("\x1b"), "201");  // Esc abandons without asking
  settings.memo_abort_query = 2;
  flags.insert = false;
}

TEST_F(MemoKeysTest, WithoutAWidgetItAnswersNil) {
  const ScopedValue gui(vgsRuntimeStatus._GlobAppInit, kGuiMode);
  EXPECT_EQ(test::show(exp_eval("MEMOEDITHA('', 1, 0, 0, .T., 0)")), "NIL");
}

}  // namespace
}  // namespace dv
