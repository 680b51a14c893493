#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "core/error/raise.h"
#include "core/eval/evaluator.h"
#include "core/keyboard/key_status.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/util/scope.h"
#include "gui/layer/flat/edit_fields.h"
#include "gui/layer/flat/screen.h"
#include "gui/layer/widgets/handles.h"
#include "gui/layer/widgets/memo_edit.h"
#include "gui/support/main_window.h"
#include "support/runtime.h"

namespace dv {
namespace {

// The user function of the tests: it notes its arguments and gives the answer that the test put in "answer".
std::string udf_calls;
DV_PROCEDURE(t_memoudf) {
  udf_calls += test::show(frame.args[0]) + "," + test::show(frame.args[1]) + "," + test::show(frame.args[2]) + ";";
  return variable("answer");
}
// The user function that notes whether the memo edit takes its keys itself while the function runs.
std::string keys_while_called;
DV_PROCEDURE(t_memokeys) {
  keys_while_called += DvGuiQWidget_NeedKeys(variable("nwidget").integer_or(0)) ? "widget;" : "function;";
  return 0;
}
// The GUI memo editor's row and column update stands in for the editor that would run the key step.
DV_PROCEDURE(_gmemoedrc) {
  udf_calls += "rc " + test::show(frame.args[0]) + ";";
  return {};
}

// A printer that notes the file it was to print.
std::string printed_file;
Value print_exec(Method& m) {
  printed_file = std::string(get(m.self, "inputfilen").text_or(""));
  return {};
}
DV_CLASS(t_Printer, t_printer) { c.exported(Ivar{"inputfilen"}).method("exec", print_exec); }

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
  std::string step(const char* keys, const char* udf = "''", int mode = 1, const char* widget = "w") {
    const ScopedValue gui(vgsRuntimeStatus._GlobAppInit, kGuiMode);
    call("__keyboard", keys, false);
    return test::show(
        exp_eval("MEMOEDITHA(" + std::string(udf) + ", " + std::to_string(mode) + ", 0, 0, .T., " + widget + ")"));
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

TEST_F(MemoKeysTest, CtrlPPrintsToAFreshFileAndEndsTheEdit) {
  const Value printer = snapshot(call("t_printer"));
  put(printer, "inputfilen", "kept.txt");
  declare_public("_oPrinter") = printer;
  printed_file.clear();
  EXPECT_EQ(step("\x10"), "202");
  EXPECT_NE(printed_file.find("memo"), std::string::npos) << printed_file;
  EXPECT_EQ(test::show(get(printer, "inputfilen")), "\"kept.txt\"");
  declare_public("_oPrinter") = Value();
}

// Shift+Insert pastes and keeps the insert mode; the scoreboard shows it again either way.
TEST_F(MemoKeysTest, ShiftInsertKeepsTheModeAndShowsTheScoreboard) {
  const ScopedValue inserting(flags.insert, true), board(flags.scoreboard, true);
  vgsSetInkeyStatus(kStatusShift, 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(step("\x16"), "0");
  const std::string shown = testing::internal::GetCapturedStdout();
  vgsSetInkeyStatus(kStatusShift, 0);
  EXPECT_TRUE(flags.insert);
  EXPECT_NE(shown.find("Insert"), std::string::npos) << shown;
}

TEST_F(MemoKeysTest, InsertTurnsOverwritingIntoInserting) {
  const ScopedValue overwriting(flags.insert, false);
  field_->setPlainText("xyz");
  EXPECT_EQ(step("a"), "0");
  EXPECT_EQ(step("\x16"), "0");  // Insert
  EXPECT_TRUE(flags.insert);
  EXPECT_EQ(step("b"), "0");
  EXPECT_EQ(field_->toPlainText(), "abyz");
}

// The widget comes as a pointer value; the GUI standard i/o keeps its keys from it while the user function runs.
TEST_F(MemoKeysTest, TheUserFunctionGetsTheKeysOfAWidgetGivenAsAPointer) {
  const ScopedValue gui(vgsRuntimeStatus._GlobAppInit, kGuiMode);
  const ScopedValue<DVvar*> no_application(vgsRuntimeStatus.oApplic, nullptr);  // the screen keeps its own size
  const ScopedValue io(vgsRuntimeStatus._oStdIO, snapshot(call("_gstdionew")));
  declare_public("p") = make_pointer(reinterpret_cast<void*>(static_cast<intptr_t>(handle_)));
  declare_public("nwidget") = static_cast<double>(handle_);
  ASSERT_TRUE(DvGuiQWidget_SetNeedKeys(handle_, 1));
  keys_while_called.clear();
  EXPECT_EQ(step("a", "'t_memokeys'", 1, "p"), "0");
  EXPECT_EQ(keys_while_called, "function;");
  EXPECT_TRUE(DvGuiQWidget_NeedKeys(handle_));
  EXPECT_EQ(test::show(send(std_io(), "inkey2widget", 0, false)), ".F.");  // no widget
}

TEST_F(MemoKeysTest, WithoutAWidgetItAnswersNil) {
  const ScopedValue gui(vgsRuntimeStatus._GlobAppInit, kGuiMode);
  EXPECT_EQ(test::show(exp_eval("MEMOEDITHA('', 1, 0, 0, .T., 0)")), "NIL");
}

TEST_F(MemoKeysTest, TheUserFunctionSeesTheCursorAndItsAnswerActs) {
  const ScopedValue inserting(flags.insert, true);
  declare_public("answer") = 2065;  // insert "A"
  udf_calls.clear();
  EXPECT_EQ(step("", "'t_memoudf'", 3), "0");  // the first call reads no key
  EXPECT_EQ(step("x", "'t_memoudf'"), "0");
  EXPECT_EQ(field_->toPlainText(), "AxA");
  // The mode is 1 while the field inserts, 2 while it overwrites.
  EXPECT_EQ(udf_calls, "rc " + std::to_string(handle_) + ";1,1,0;rc " + std::to_string(handle_) + ";1,1,2;");
  udf_calls.clear();
  flags.insert = false;
  EXPECT_EQ(step("y", "'t_memoudf'"), "0");
  EXPECT_EQ(udf_calls, "rc " + std::to_string(handle_) + ";2,1,4;");
  EXPECT_EQ(DvGuiMemoEdit_Overwrite(handle_, -1), 1);
  flags.insert = true;
  struct Case {
    const char* keys;
    int answer;
    const char* result;
  };
  for (const Case& c : {Case{"\x17", 0, "202"}, Case{"\x1b", 0, "201"}, Case{"z", 23, "202"}, Case{"z", 27, "201"},
                        Case{"\x17", 1, "0"}}) {
    declare_public("answer") = c.answer;
    EXPECT_EQ(step(c.keys, "'t_memoudf'"), c.result) << c.keys << " answered " << c.answer;
  }
  declare_public("answer") = 22;  // toggles the insert mode
  EXPECT_EQ(step("q", "'t_memoudf'"), "0");
  EXPECT_FALSE(flags.insert);
}

TEST_F(MemoKeysTest, AUserFunctionWithoutANumberIsReportedAndCountsAsZero) {
  const ScopedValue develop(report_threshold, RP_DEVELOP);
  declare_public("answer") = "text";
  test::ErrorLog errors;
  EXPECT_EQ(step("\x17", "'t_memoudf'"), "202");  // Ctrl+W's own default
  EXPECT_NE(errors.last().description.find("not 'C' - assuming RETURN 0"), std::string::npos)
      << errors.last().description;
  EXPECT_EQ(errors.take(), std::vector<int>{902});
}

// Esc asks as SET 95 says; the test answers with the button of the text.
TEST_F(MemoKeysTest, EscAsksBeforeItAbandonsAChangedText) {
  struct Case {
    int query, mode;
    const char* answer;  // the button pressed, none when no box may come
    const char* result;
  };
  const ScopedValue kept(settings.memo_abort_query, settings.memo_abort_query);
  for (const Case& c : {Case{1, 1, nullptr, "201"}, Case{0, 2, nullptr, "201"}, Case{1, 2, "Yes", "201"},
                        Case{1, 2, "No", "0"}, Case{2, 1, "Yes", "201"}}) {
    settings.memo_abort_query = c.query;
    QApplication::setActiveWindow(field_->window());  // back from the last box
    QString title, default_button;
    int boxes = 0;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      ++boxes;
      title = box->windowTitle();
      if (box->defaultButton()) default_button = box->defaultButton()->text().remove('&');
      for (QAbstractButton* button : box->buttons()) {
        if (c.answer && button->text().remove('&') == c.answer) button->click();
      }
    });
    answerer.start(20);
    EXPECT_EQ(step("\x1b", "''", c.mode), c.result) << c.query << " " << c.mode;
    EXPECT_EQ(boxes, c.answer ? 1 : 0) << c.query << " " << c.mode;
    if (!c.answer) continue;
    EXPECT_EQ(title, "Abort Edit ...");
    EXPECT_EQ(default_button, c.mode == 2 ? "No" : "Yes") << c.query << " " << c.mode;
  }
}

// The help comes as one page of HTML in an information box, whatever the size of the screen.
TEST_F(MemoKeysTest, TheHelpIsOneInformationBox) {
  const ScopedValue gui(vgsRuntimeStatus._GlobAppInit, kGuiMode);
  QString title, text;
  int boxes = 0;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    ++boxes;
    title = box->windowTitle();
    text = box->text();
    box->done(0);
  });
  closer.start(20);
  EXPECT_EQ(test::show(exp_eval("_MEMOEDHEL(1, 2, 3, 4)")), "NIL");
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(title, "MemoEdit Help");
  EXPECT_TRUE(
      text.startsWith("<HTML><B><Font color=\"#FF0000\">Function keys</font> for this embedded editor</B><p><br>"
                      "<Font color=\"#0000FF\">Exit/Abort</Font><br><table cellspacing=0 cellpadding=0>"
                      "<tr><td width=5%> </td><td width=30%><b>ESC</b></td><td width=65%>Abort editing withou "
                      "save</td></tr><tr><td> </td><td><b>Ctrl-W</b></td><td>Save and exit</td></tr>"))
      << text.toStdString();
  for (const char* part :
       {"<Font color=\"#0000FF\">Print</Font><br><table cellspacing=0 cellpadding=0><tr><td "
        "width=5%0> </td><td width=30%><b>Ctrl-P</b></td><td width=65%>Print current content to "
        "default printer</td></tr></table>",
        "<td><b>Ctrl-Cursor left,right</b></td><td>previous/next word</td>", "<Font color=\"#0000FF\">Editing</Font>",
        "<td><b>Ctrl-T</b></td><td>delete word right</td></tr></table>"}) {
    EXPECT_TRUE(text.contains(part)) << part;
  }
  EXPECT_LT(text.indexOf("Movement"), text.indexOf("Editing"));
}

}  // namespace
}  // namespace dv
