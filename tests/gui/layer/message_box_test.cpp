#include "gui/layer/dialogs/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "gui/layer/flat/callbacks.h"

namespace dv {
namespace {

// Types the key into the box once its loop runs.
void type_later(DvGuiMessageBox& box, Qt::Key key, const char* text) {
  QTimer::singleShot(50, &box, [&box, key, text] {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
    QApplication::sendEvent(&box, &press);
  });
}

TEST(MessageBox, TimesOutUnanswered) {
  DvGuiMessageBox box("Caption", "Text", 1, kButtonOk | kDefaultButton, 0, 0, nullptr, true);
  EXPECT_EQ(box.exec(100), kNoAnswer);
  EXPECT_TRUE(box.timedOut());
}

TEST(MessageBox, FirstLettersChooseAnyButton) {
  struct Case {
    Qt::Key key;
    const char* text;
    int answer;
  };
  for (const Case& c :
       {Case{Qt::Key_Y, "y", kButtonYes}, Case{Qt::Key_N, "n", kButtonNo}, Case{Qt::Key_Escape, "\x1b", kNoAnswer}}) {
    vgsRemoveKeyRelease = 0;
    DvGuiMessageBox box("Caption", "Question", 2, kButtonYes, kButtonNo, 0, nullptr, true);
    type_later(box, c.key, c.text);
    EXPECT_EQ(box.exec(5000), c.answer) << c.text;
    EXPECT_EQ(vgsRemoveKeyRelease, 1) << "the release of the closing key is swallowed";
  }
  vgsRemoveKeyRelease = 0;
}

TEST(MessageBox, OwnTextsCountFromTheirFirstLetter) {
  DvGuiMessageBox box("Caption", "Text", 0, kButtonOk, kButtonCancel, 0, nullptr, true);
  box.setButtonText(kButtonOk, " &Retry");
  type_later(box, Qt::Key_R, "r");
  EXPECT_EQ(box.exec(5000), kButtonOk);
  vgsRemoveKeyRelease = 0;
}

TEST(MessageBox, ClickedButtonAnswers) {
  DvGuiMessageBox box("Caption", "Text", 3, kButtonAbort, kButtonRetry, kButtonIgnore, nullptr, true);
  QTimer::singleShot(50, &box, [&box] { box.button(QMessageBox::Retry)->click(); });
  EXPECT_EQ(box.exec(0), kButtonRetry);
  EXPECT_EQ(vgsRemoveKeyRelease, 0);
}

}  // namespace
}  // namespace dv
