#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleFactory>
#include <QStylePainter>

#include "core/runtime.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/widgets/list_box.h"

namespace dv {
namespace {

constexpr TraceBits kTraceCombo = mask3(0x40000);

}  // namespace

QString without_accelerator(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && ++i == text.size()) break;
    shown += text[i];
  }
  return shown;
}

DvGuiComboBox::DvGuiComboBox(QWidget* parent) : QComboBox(parent), DvGuiWidget(kComboBox), screen_(parent) {
  setObjectName("DvGuiComboBox");
  setEditable(false);
  // An item that the user chooses in the closed box, by a key or the wheel, is never highlighted: it is activated.
  connect(this, qOverload<int>(&QComboBox::highlighted), this, &DvGuiComboBox::slotSelItem);
  connect(this, qOverload<int>(&QComboBox::activated), this, &DvGuiComboBox::slotSelItem);
}

DvGuiComboBox::~DvGuiComboBox() { disconnect(this, nullptr, this, nullptr); }

DvGuiScreen* DvGuiComboBox::screen() const {
  for (QWidget* widget = screen_; widget; widget = widget->parentWidget()) {
    if (auto* found = qobject_cast<DvGuiScreen*>(widget)) return found;
  }
  return nullptr;
}

void DvGuiComboBox::setCallbacks(DVvar* control, ListFocusCallback focus, ListSelectCallback select) {
  DV_TRACE(kTraceCombo, "%s %s/%d DvGuiComboBox_SetCallbacks(obj=%p ... )\n", vgs_timestr(), __FILE__, __LINE__,
           static_cast<void*>(control));
  setControl(control);
  focusCallback_ = focus;
  selectCallback_ = select;
}

// The list's items become the combo box's and the list its view: the model first, so that the view keeps its own.
// From then on the combo box owns the list.
bool DvGuiComboBox::setListBox(DvGuiListBox* list) {
  if (!list || list_) return list == list_;
  openHeight_ = list->height();
  setModel(list->model());
  setView(list);
  hidePopup();
  list->setFocusProxy(this);
  list_ = list;
  return true;
}

bool DvGuiComboBox::isOpen() const { return list_ && list_->isVisible(); }

// The toolkit sizes the open list by its items; ours takes the room it was given, right below the box.
void DvGuiComboBox::showPopup() {
  QComboBox::showPopup();
  QWidget* popup = list_ ? list_->window() : nullptr;
  if (!popup || popup == window() || openHeight_ <= 0) return;
  popup->setGeometry(QRect(mapToGlobal(QPoint(0, height())), QSize(width(), openHeight_)));
}

// A press and a release on the current item, as a click would give them: the list takes it and closes.
void DvGuiComboBox::closeByClick() {
  if (!list_) return;
  QListWidgetItem* current = list_->currentItem();
  const QPoint at = (current ? list_->visualItemRect(current).topLeft() : QPoint()) + QPoint(1, 1);
  QWidget* target = list_->viewport();
  const QPointF global = target->mapToGlobal(QPointF(at));
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QCoreApplication::postEvent(target, new QMouseEvent(type, QPointF(at), global, Qt::LeftButton, held, {}));
  }
}

void DvGuiComboBox::keyPressEvent(QKeyEvent* event) {
  DV_TRACE(kTraceCombo, "%s %s/%d keyPressEvent() lb=%p event=%s\n", vgs_timestr(), __FILE__, __LINE__,
           static_cast<void*>(list_.data()), event->text().toLatin1().constData());
  const int row = list_ ? first_letter_row(model(), event->text()) : -1;
  if (row < 0) return QComboBox::keyPressEvent(event);
  DV_TRACE(kTraceCombo, "%s %s/%d keyPressEvent() item=%d\n", vgs_timestr(), __FILE__, __LINE__, row);
  setCurrentIndex(row);
  slotSelItem(row);
  event->accept();
}

void DvGuiComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  option.currentText = without_accelerator(option.currentText);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void DvGuiComboBox::focusInEvent(QFocusEvent* event) {
  DV_TRACE(kTraceCombo, "%s %s/%d focusInEvent() foc_callback=%p self=%p\n", vgs_timestr(), __FILE__, __LINE__,
           reinterpret_cast<void*>(focusCallback_), static_cast<void*>(control()));
  QComboBox::focusInEvent(event);
  if (focus_moved(event)) run_blocked(focusCallback_, control(), 1);
}

void DvGuiComboBox::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (focus_moved(event)) run_blocked(focusCallback_, control(), 0);
}

void DvGuiComboBox::slotSelItem(int row) {
  DV_TRACE(kTraceCombo, "%s %s/%d slotSelItem(item=%d) sel_callback=%p self=%p\n", vgs_timestr(), __FILE__, __LINE__,
           row, reinterpret_cast<void*>(selectCallback_), static_cast<void*>(control()));
  if (row >= 0) run_blocked(selectCallback_, control(), row + 1);
}

}  // namespace dv
