#include "gui/layer/dialogs/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <utility>
#include <vector>

#include "gui/layer/flat/callbacks.h"
#include "gui/support/modal.h"

namespace dv {
namespace {

// Types the keys into the box once it shows, each in a pass of its loop of its own: a key that ends the box leaves
// the later ones untyped.
void type_later(DvGuiMessageBox& box, std::vector<std::pair<Qt::Key, const char*>> keys, size_t from = 0) {
  if (from >= keys.size()) return;
  test::once_shown(box, [&box, keys, from] {
    QKeyEvent press(QEvent::KeyPress, keys[from].first, Qt::NoModifier, QString::fromLatin1(keys[from].second));
    QApplication::sendEvent(&box, &press);
    type_later(box, keys, from + 1);
  });
}

void type_later(DvGuiMessageBox& box, Qt::Key key, const char* text) { type_later(box, {{key, text}}); }

TEST(MessageBox, TimesOutUnanswered) {
  DvGuiMessageBox box("Caption", "Text", 1, kButtonOk | kDefaultButton, 0, 0, nullptr, true);
  EXPECT_EQ(box.exec(100), kNoAnswer);
  EXPECT_TRUE(box.timedOut());
}

// Only the buttons of the codes up to Yes answer to their first letters: n passes No by, and y then answers Yes.
TEST(MessageBox, FirstLettersChooseTheFirstCodes) {
  struct Case {
    std::vector<std::pair<Qt::Key, const char*>> keys;
    int answer;
  };
  for (const Case& c : {Case{{{Qt::Key_Y, "y"}}, kButtonYes}, Case{{{Qt::Key_N, "n"}, {Qt::Key_Y, "y"}}, kButtonYes},
                        Case{{{Qt::Key_C, "c"}}, kButtonCancel}, Case{{{Qt::Key_Escape, "\x1b"}}, kNoAnswer}}) {
    vgsRemoveKeyRelease = 0;
    DvGuiMessageBox box("Caption", "Question", 2, kButtonYes, kButtonNo, kButtonCancel, nullptr, true);
    type_later(box, c.keys);
    EXPECT_EQ(box.exec(0), c.answer) << c.keys.front().second;
    EXPECT_EQ(vgsRemoveKeyRelease, 1) << "the release of the closing key is swallowed";
  }
  vgsRemoveKeyRelease = 0;
}

// The buttons stand from left to right in the order given, with their own texts and without pictures.
TEST(MessageBox, ButtonsStandInTheOrderGiven) {
  DvGuiMessageBox box("Caption", "Question", 2, kButtonYes, kButtonNo, kButtonCancel, nullptr, true);
  box.show();
  QApplication::processEvents();
  std::vector<std::pair<int, QString>> seen;
  for (const int code : {kButtonYes, kButtonNo, kButtonCancel}) {
    QAbstractButton* button = box.buttonOf(code);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
    seen.emplace_back(button->mapTo(&box, QPoint(0, 0)).x(), button->text());
  }
  EXPECT_LT(seen[0].first, seen[1].first);
  EXPECT_LT(seen[1].first, seen[2].first);
  EXPECT_EQ(seen[0].second, "Yes");
  EXPECT_EQ(seen[1].second, "No");
  EXPECT_EQ(seen[2].second, "Cancel");
}

TEST(MessageBox, OwnTextsCountFromTheirFirstLetter) {
  DvGuiMessageBox box("Caption", "Text", 0, kButtonOk, kButtonCancel, 0, nullptr, true);
  box.setButtonText(kButtonOk, " &Retry");
  type_later(box, Qt::Key_R, "r");
  EXPECT_EQ(box.exec(5000), kButtonOk);
  vgsRemoveKeyRelease = 0;
}

// Five hundred long lines scroll in their place; the box and its button stay on the screen.
TEST(MessageBox, ATextTallerThanTheScreenScrolls) {
  QStringList lines;
  for (int i = 1; i <= 500; ++i) lines << QString("Line %1 of a long message that goes on and on").arg(i);
  DvGuiMessageBox box("Caption", lines.join('\n'), 2, kButtonOk | kDefaultButton, 0, 0, nullptr, true);
  QAbstractScrollArea* scroller = nullptr;
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  test::once_shown(box, [&] {
    scroller = box.findChild<QAbstractScrollArea*>("DvGuiMessageBoxText");
    EXPECT_LE(box.frameGeometry().height(), room.height());
    if (scroller) {
      EXPECT_GT(scroller->verticalScrollBar()->maximum(), 0);
    }
    box.buttonOf(kButtonOk)->click();
  });
  EXPECT_EQ(box.exec(0), kButtonOk);
  EXPECT_NE(scroller, nullptr);
}

TEST(MessageBox, ClickedButtonAnswers) {
  DvGuiMessageBox box("Caption", "Text", 3, kButtonAbort, kButtonRetry, kButtonIgnore, nullptr, true);
  test::once_shown(box, [&box] { box.buttonOf(kButtonRetry)->click(); });
  EXPECT_EQ(box.exec(0), kButtonRetry);
  EXPECT_EQ(vgsRemoveKeyRelease, 0);
}

}  // namespace
}  // namespace dv
