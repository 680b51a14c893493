// The message box with a time-out, SET KEY and first letters.
#include "gui/layer/dialogs/message_box.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "builtins/system/event_names.h"
#include "core/runtime.h"
#include "forms/read/key_traps.h"
#include "gui/layer/flat/callbacks.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/screen/screen_input.h"
#include "gui/layer/screen/screen_links.h"

namespace dv {
namespace {

constexpr TraceBits kTraceBox = mask1(0x4000);
constexpr TraceBits kTraceKeys = mask1(0x4000) | mask2(0x4);
constexpr int kPendingEventsMs = 3000;

// Only the buttons of these codes are chosen by their first letters; the others wait for a click, Enter or Tab.
constexpr int kLastFirstLetterCode = kButtonYes;

QMessageBox::Icon icon_of(int icon) {
  constexpr QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Warning,
                                          QMessageBox::Critical};
  return icon >= 0 && icon <= 3 ? kIcons[icon] : QMessageBox::NoIcon;
}

// The first character of a text that is neither a blank nor the mark of an accelerator.
QChar first_letter(const QString& text) {
  for (const QChar c : text) {
    if (c != ' ' && c != '&') return c.toLower();
  }
  return QChar();
}

}  // namespace

QString standard_button_text(int code) {
  static const char* const kTexts[] = {"", "Ok", "Cancel", "Yes", "No", "Abort", "Retry", "Ignore"};
  return code >= kButtonOk && code <= kButtonIgnore ? kTexts[code] : "";
}

DvGuiMessageBox::DvGuiMessageBox(const QString& caption, const QString& text, int icon, int button0, int button1,
                                 int button2, QWidget* parent, bool modal, Qt::WindowFlags window_flags)
    : QMessageBox(icon_of(icon), caption, text, QMessageBox::NoButton, parent, window_flags), watchedParent_(parent) {
  setModal(modal);
  for (const int given : {button0, button1, button2}) {
    const int code = given & ~kDefaultButton;
    if (code < kButtonOk || code > kButtonIgnore || buttons_.contains(code)) continue;
    // Buttons of one role stand in the order added, with their own texts and without the toolkit's pictures.
    QPushButton* button = addButton(standard_button_text(code), QMessageBox::ActionRole);
    buttons_.insert(code, button);
    if (given & kDefaultButton) setDefaultButton(button);
    connect(button, &QAbstractButton::clicked, this, [this, code] { endBy(code, false); });
  }
}

DvGuiMessageBox::~DvGuiMessageBox() { stopTimer(); }

void DvGuiMessageBox::setButtonText(int code, const QString& text) {
  if (QAbstractButton* button = buttons_.value(code)) button->setText(text);
}

QAbstractButton* DvGuiMessageBox::buttonOf(int code) const { return buttons_.value(code); }

QString DvGuiMessageBox::buttonText(int code) const {
  const QAbstractButton* button = buttons_.value(code);
  return button ? button->text() : QString();
}

void DvGuiMessageBox::stopTimer() { delete std::exchange(timer_, nullptr); }

void DvGuiMessageBox::endBy(int code, bool byKey) {
  answer_ = code;
  closedByKey_ = byKey;
  done(code);
}

// A text higher than most of the screen scrolls in its place, so that the buttons below it stay on the screen.
void DvGuiMessageBox::fitTextToScreen() {
  auto* label = findChild<QLabel*>("qt_msgbox_label");
  auto* grid = qobject_cast<QGridLayout*>(layout());
  const QScreen* shown_on = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!label || !grid || !shown_on || label->parentWidget() != this) return;
  const QSize room = shown_on->availableGeometry().size() * 2 / 3;
  const int width = std::min(label->sizeHint().width(), room.width());
  const int height = label->hasHeightForWidth() ? label->heightForWidth(width) : label->sizeHint().height();
  if (height <= room.height()) return;
  int row = 0, column = 0, rows = 0, columns = 0;
  grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
  grid->removeWidget(label);
  auto* scroller = new QScrollArea(this);
  scroller->setObjectName("DvGuiMessageBoxText");
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller->setWidgetResizable(true);
  scroller->setWidget(label);
  scroller->setFixedSize(width + scroller->verticalScrollBar()->sizeHint().width(), room.height());
  grid->addWidget(scroller, row, column, rows, columns);
}

int DvGuiMessageBox::exec(int timeout_ms) {
  fitTextToScreen();
  timedOut_ = 0;
  answer_ = kNoAnswer;
  closedByKey_ = false;
  if (watchedParent_) watchedParent_->installEventFilter(this);
  QCoreApplication::processEvents(QEventLoop::AllEvents, kPendingEventsMs);
  if (timeout_ms > 0) {
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &DvGuiMessageBox::timerExpiredSlot);
    timer_->start(timeout_ms);
  }
  QDialog::exec();
  stopTimer();
  const int answer = timedOut_ ? kNoAnswer : answer_;
  if (watchedParent_) watchedParent_->removeEventFilter(this);
  // The release of the key that closed the box is not the program's.
  if (closedByKey_) ++vgsRemoveKeyRelease;
  DV_TRACE(kTraceBox, "DvGuiMessageBox::exec() retVal=%d\n", answer);
  return answer;
}

void DvGuiMessageBox::timerExpiredSlot() {
  stopTimer();
  timedOut_ = 1;
  answer_ = kNoAnswer;
  done(kNoAnswer);
}

bool DvGuiMessageBox::eventFilter(QObject*, QEvent* event) {
  DV_TRACE(kTraceBox, "DvGuiMessageBox::eventFilter() event=%s\n", vgs_eventName(event->type()).c_str());
  return false;
}

void DvGuiMessageBox::keyPressEvent(QKeyEvent* event) {
  DvGuiScreen* screen = screen_links::current_screen();
  const int code = screen ? screen->_translateKeyEvent(event) : 0;
  int evaluated = 0;
  if (screen && code != 0 && code != kNotTranslated) evaluated = static_cast<int>(vgsSetKeyEval(code, false));
  DV_TRACE(kTraceKeys, "DvGuiMessageBox::keyPressEvent() event=%s qt_key=%d dv_key=%d SET KEY eval=%d %s\n",
           vgs_eventName(event->type()).c_str(), event->key(), code, evaluated, vgsCallstack());
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return endBy(kNoAnswer, true);
  }
  const QChar typed = event->text().isEmpty() ? QChar() : event->text().at(0).toLower();
  for (auto it = buttons_.cbegin(); !typed.isNull() && it != buttons_.cend() && it.key() <= kLastFirstLetterCode;
       ++it) {
    if (first_letter(it.value()->text()) != typed) continue;
    DV_TRACE(kTraceBox, "DvGuiMessageBox::keyPressEvent() char '%c' - processing button %d by 1st key\n",
             typed.toLatin1(), it.key());
    event->accept();
    return endBy(it.key(), true);
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) closedByKey_ = true;
  QMessageBox::keyPressEvent(event);
}

}  // namespace dv
