#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "gui/layer/flat/application.h"
#include "gui/support/modal.h"

namespace dv {
namespace {

// Clicks the button of that text in the dialog that is about to run, once it shows.
void click_later(const QString& text) {
  test::on_modal_dialog([text](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    if (!box) return;
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == text) return button->click();
    }
  });
}

TEST(MessageDialog, ButtonsWithTextsOfTheirOwnTakeFreeCodes) {
  click_later("third");
  EXPECT_EQ(DVGUImessageBox(kQuestionPicture, -1, "Sure?", "Ask", -1, kOk, -1, "first", nullptr, "third", nullptr, 2, 1,
                            0, nullptr),
            3);
  click_later("Ok");  // the text of the standard button, not the toolkit's
  EXPECT_EQ(
      DVGUImessageBox(kWarning, -1, "Sure?", "Ask", -1, kOk, -1, "first", nullptr, "third", nullptr, 0, 1, 0, nullptr),
      2);
}

TEST(MessageDialog, ATimeOutAnswersZero) {
  EXPECT_EQ(DVGUImessageBox(kInformation, -1, "Wait", "", kOk, kCancel, 0, nullptr, nullptr, nullptr, nullptr, 1, 1,
                            100, nullptr),
            0);
}

}  // namespace
}  // namespace dv
