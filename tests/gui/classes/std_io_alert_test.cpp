#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "core/eval/evaluator.h"
#include "core/runtime.h"
#include "core/status.h"
#include "core/util/scope.h"
#include "gui/layer/dialogs/message_box.h"
#include "gui/support/main_window.h"
#include "gui/support/modal.h"
#include "support/runtime.h"

namespace dv {
namespace {

using test::kSdiRecord;
using test::MainWindowTest;

struct Seen {
  QString text;
  int lines = -1;
};

// The call stack view: its first line is the text, the others a list below it.
TEST_F(MainWindowTest, TheErrorAlertShowsTheLinesOfItsMessage) {
  build(kSdiRecord);
  const ScopedValue<IoMode> mode(vgsRuntimeStatus._GlobAppInit, kGuiMode);
  const ScopedValue<DVvar*> no_application(vgsRuntimeStatus.oApplic, nullptr);  // the screen keeps its own sizes
  const TemporaryScope temporaries;
  declare_public("io") = exp_eval("_gstdionew()");
  struct Case {
    const char* message;
    const char* text;
    int lines;
  };
  for (const Case& c : {Case{"{'MAIN(12)'}", "MAIN(12)", 0}, Case{"{'SHOW(3)', 'MAIN(12)'}", "SHOW(3)", 1},
                        Case{"'Disk full;try again'", "Disk full\ntry again", 0}}) {
    Seen seen;  // what the list box shows once its loop runs; its first button then ends it
    test::on_modal_dialog([&seen](QWidget* dialog) {
      auto* box = dynamic_cast<DvGuiMsgListBox*>(dialog);
      if (!box) return;
      for (const QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) seen.text = label->text();
      }
      seen.lines = box->list() ? box->list()->count() : 0;
      if (QPushButton* first = box->button(1)) first->click();
    });
    exp_eval(("io:erralert(" + std::string(c.message) + ")").c_str());
    EXPECT_EQ(seen.text.toStdString(), c.text) << c.message;
    EXPECT_EQ(seen.lines, c.lines) << c.message;
  }
  variable("io") = Value();
}

}  // namespace
}  // namespace dv
