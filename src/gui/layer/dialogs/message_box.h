// The modal dialogs of the GUI message boxes: the toolkit's message box with a time-out, SET KEY for the keys typed
// into it, its buttons in the order given and chosen by their first letters; and a list box of lines with a row of up
// to three buttons.
#pragma once

#include <QDialog>
#include <QMap>
#include <QMessageBox>
#include <QPointer>

#include "gui/layer/flat/dialogs.h"

class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace dv {

// The standard button codes of the message dialogs; a code may carry kDefaultButton.
enum ButtonCode : int {
  kButtonOk = 1,
  kButtonCancel,
  kButtonYes,
  kButtonNo,
  kButtonAbort,
  kButtonRetry,
  kButtonIgnore
};
inline constexpr int kDefaultButton = 0x100;
// What exec answers when the time-out or Escape ended the dialog.
inline constexpr int kNoAnswer = -1;

// "Ok", "Cancel", "Yes", "No", "Abort", "Retry" or "Ignore"; empty for any other code.
QString standard_button_text(int code);

class DvGuiMessageBox : public QMessageBox {
  Q_OBJECT

 public:
  // icon: 0 none, 1 information, 2 warning, 3 critical. Button codes of 0 are no buttons.
  DvGuiMessageBox(const QString& caption, const QString& text, int icon, int button0, int button1, int button2,
                  QWidget* parent, bool modal, Qt::WindowFlags window_flags = {});
  ~DvGuiMessageBox() override;

  void setButtonText(int code, const QString& text);
  QString buttonText(int code) const;
  // The button of the code, or null.
  QAbstractButton* buttonOf(int code) const;
  // The code of the button chosen, or kNoAnswer. A time-out of 0 or less is none.
  int exec(int timeout_ms);
  bool timedOut() const { return timedOut_ != 0; }

 public slots:
  void timerExpiredSlot();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // A box runs only with its time-out, through exec above.
  using QMessageBox::exec;

  void stopTimer();
  void endBy(int code, bool byKey);
  void fitTextToScreen();

  int timedOut_ = 0;
  QTimer* timer_ = nullptr;
  QPointer<QWidget> watchedParent_;
  QMap<int, QAbstractButton*> buttons_;  // by code
  int answer_ = kNoAnswer;
  bool closedByKey_ = false;
};

class DvGuiMsgListBox : public QDialog {
 public:
  explicit DvGuiMsgListBox(QWidget* parent);

  // The picture beside the text; the window's own icon does not change.
  void setIcon(const QPixmap& picture);
  void setText(const QString& text);
  void addItem(const QString& line);
  // A click ends the dialog with the number.
  void addButton(const QString& text, int number);
  void setDefaultButton(int number);
  void setVisible(bool visible) override;

  QListWidget* list() const { return list_; }
  QPushButton* button(int number) const { return buttonsByNumber_.value(number); }

 private:
  void buildLayout();

  QHBoxLayout* messageRow_ = nullptr;
  QHBoxLayout* buttonRow_ = nullptr;
  QVBoxLayout* mainLayout_ = nullptr;
  QList<QPushButton*> buttons_;
  QMap<int, QPushButton*> buttonsByNumber_;
  QListWidget* list_ = nullptr;
  QLabel* textLabel_ = nullptr;
  QLabel* iconLabel_ = nullptr;
};

}  // namespace dv
