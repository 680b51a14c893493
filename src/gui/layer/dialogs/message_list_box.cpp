// The message list box: an icon, a text, a list of lines and a row of up to three buttons.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/layer/application/ways_out.h"
#include "gui/layer/dialogs/message_box.h"
#include "gui/layer/flat/callbacks.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/text/conversion.h"

namespace dv {
namespace {

constexpr int kMargin = 5;
constexpr int kRowSpacing = 10;
constexpr int kButtonStretch = 10;
constexpr int kIconSize = 32;

QPixmap picture_of(int kind) {
  constexpr QStyle::StandardPixmap kPictures[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                                  QStyle::SP_MessageBoxCritical};
  if (kind < 1 || kind > 3) return {};
  return QApplication::style()->standardIcon(kPictures[kind - 1]).pixmap(kIconSize, kIconSize);
}

QIcon window_icon_for(const QWidget* parent) {
  if (parent && !parent->windowIcon().isNull()) return parent->windowIcon();
  return QApplication::windowIcon();
}

}  // namespace

DvGuiMsgListBox::DvGuiMsgListBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("DvGuiMsgListBox");
  setModal(true);
  setWindowIcon(window_icon_for(parent));
}

void DvGuiMsgListBox::setIcon(const QPixmap& picture) {
  if (!iconLabel_) iconLabel_ = new QLabel(this);
  iconLabel_->setPixmap(picture);
  iconLabel_->resize(iconLabel_->sizeHint());
}

void DvGuiMsgListBox::setText(const QString& text) {
  if (!textLabel_) textLabel_ = new QLabel(this);
  textLabel_->setText(text);
}

void DvGuiMsgListBox::addItem(const QString& line) {
  if (!list_) list_ = new QListWidget(this);
  list_->addItem(line);
}

void DvGuiMsgListBox::addButton(const QString& text, int number) {
  auto* button = new QPushButton(text, this);
  buttonsByNumber_.insert(number, button);
  buttons_.append(button);
  connect(button, &QPushButton::clicked, this, [this, number] { done(number); });
}

void DvGuiMsgListBox::setDefaultButton(int number) {
  QPushButton* button = buttonsByNumber_.value(number);
  if (!button) return;
  button->setDefault(true);
  button->setFocus();
}

void DvGuiMsgListBox::buildLayout() {
  mainLayout_ = new QVBoxLayout(this);
  mainLayout_->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  if (iconLabel_ || textLabel_) {
    messageRow_ = new QHBoxLayout;
    messageRow_->setSpacing(kRowSpacing);
    if (iconLabel_) messageRow_->addWidget(iconLabel_);
    if (textLabel_) messageRow_->addWidget(textLabel_);
    mainLayout_->addLayout(messageRow_);
  }
  if (list_) mainLayout_->addWidget(list_);
  buttonRow_ = new QHBoxLayout;
  buttonRow_->setSpacing(kRowSpacing);
  for (QPushButton* button : buttons_) buttonRow_->addWidget(button, kButtonStretch);
  mainLayout_->addLayout(buttonRow_);
  mainLayout_->activate();
}

// The layout is made when the dialog first shows, so everything must be added before. Under a parent, the dialog is
// at least two thirds of its width high, as long as that stays within two thirds of the parent's height.
void DvGuiMsgListBox::setVisible(bool visible) {
  if (visible && !mainLayout_) buildLayout();
  if (visible && parentWidget()) {
    const QSize wanted = mainLayout_->sizeHint();
    const int parent_height = parentWidget()->window()->height();
    const int least = std::min(2 * (wanted.width() / 3), 2 * (parent_height / 3));
    resize(wanted.width(), std::max(wanted.height(), least));
  }
  QDialog::setVisible(visible);
}

DvGuiMsgListBox* DvGuiMsgListBox_Create(int icon_kind, const char* text, const char* caption, int code1, int code2,
                                        int code3, const char* name1, const char* name2, const char* name3, QFont* font,
                                        int default_button) {
  const QFont* used = font_or_application(font);
  auto* box = new DvGuiMsgListBox(dvGuiMainWin.data());
  if (used) box->setFont(*used);
  box->setWindowTitle(DvGuiFont2String(caption, used));
  box->setText(DvGuiFont2String(text, used));
  if (const QPixmap picture = picture_of(icon_kind); !picture.isNull()) box->setIcon(picture);
  const int codes[] = {code1, code2, code3};
  const char* names[] = {name1, name2, name3};
  for (int i = 0; i < 3; ++i) {
    if (codes[i] > 0) box->addButton(standard_button_text(codes[i]), i + 1);
    if (codes[i] < 0) box->addButton(DvGuiFont2String(names[i], used), i + 1);
  }
  box->setDefaultButton(default_button);
  return box;
}

void DvGuiMsgListBox_AddItem(DvGuiMsgListBox* box, const char* line) {
  if (!box) return qDebug("DvGuiMsgListBox_AddItem(pBox) : passed pBox is null!");
  box->addItem(DvGuiFont2String(line, &box->font()));
}

void DvGuiMsgListBox_AddButton(DvGuiMsgListBox* box, const char* text, int number) {
  if (box) box->addButton(DvGuiFont2String(text, &box->font()), number);
}

int DvGuiMsgListBox_Exec(DvGuiMsgListBox* box) {
  if (!box) {
    qDebug("DvGuiMsgListBox_Exec(pBox) : passed pBox is null!");
    return 0;
  }
  const int answer = unless_ended(0, [box] { return box->exec(); });
  return answer >= 1 ? answer : 0;
}

void DvGuiMsgListBox_Delete(DvGuiMsgListBox* box) { delete box; }

}  // namespace dv
