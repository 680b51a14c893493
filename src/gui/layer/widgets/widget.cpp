#include "gui/layer/widgets/widget.h"

#include <QDataStream>
#include <QPointer>

#include "core/runtime.h"
#include "gui/layer/browse/grid.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/widgets/handles.h"
#include "gui/layer/widgets/line_edit.h"

namespace dv {
namespace {

constexpr TraceBits kTraceLifetime = mask1(0x100220) | mask2(0x200);
constexpr TraceBits kTraceButton = mask3(0x20000);

}  // namespace

DvGuiWidget::~DvGuiWidget() {
  DV_TRACE(kTraceLifetime, "DvGuiWidget::~DvGuiWidget()/%d deleting widget=%p\n", __LINE__, static_cast<void*>(this));
}

QWidget* DvGuiWidget::create(unsigned type, QWidget* parent) {
  switch (type) {
    case kPushButton: return new DvGuiPushButton(parent, nullptr);
    case kLabel: return new DvGuiLabel(parent, nullptr);
    case kCheckBox: return new DvGuiCheckBox(parent);
    case kGetField: return new DvLineEdit(parent, nullptr);
    case kBrowseGrid: return new DvGuiTBrowse(parent);
  }
  qDebug("DvGuiWidget::create() Unrecognised widget type for creation. Creating label.");
  return new DvGuiLabel(parent, nullptr);
}

void DvGuiWidget::derefDVobj() {
  if (control_ && kTraceLifetime.on()) {
    qDebug("DvGuiWidget::derefDVobj() called for self=%p", static_cast<void*>(control_));
  }
}

DvGuiWidget* dv_widget(QObject* object) { return dynamic_cast<DvGuiWidget*>(object); }

DvGuiPushButton::DvGuiPushButton(QWidget* parent, const char* text)
    : QPushButton(QString::fromLatin1(text ? text : ""), parent), DvGuiWidget(kPushButton) {
  connect(this, &QPushButton::clicked, this, &DvGuiPushButton::s_clicked);
  connect(this, &QPushButton::pressed, this, &DvGuiPushButton::s_pressed);
  connect(this, &QPushButton::released, this, &DvGuiPushButton::s_released);
}

DvGuiPushButton::~DvGuiPushButton() {
  disconnect(this, nullptr, this, nullptr);
  CallBackFn_g = nullptr;
}

void DvGuiPushButton::setCallback(PushButtonCallback callback, DVvar* control) {
  CallBackFn_g = callback;
  setControl(control);
}

// The callback may close the screen or drop the button, so both are held by guarded pointers across it; whatever the
// callback did to the mouse position, the screen reports the click's afterwards.
void DvGuiPushButton::report(PushButtonEvent event, const char* slot) {
  const QPointer<DvGuiScreen> screen = getDvGuiScreenPtr(0, slot);
  DV_TRACE(kTraceButton, "%s DvGuiPushButton::%s() CallBackFn_g=%p self=%p %s\n", vgs_timestr(), slot,
           reinterpret_cast<void*>(CallBackFn_g), static_cast<void*>(control()), vgsCallstack());
  if (!CallBackFn_g || !control()) return;
  const QPoint noted = screen ? QPoint(screen->mouseX(), screen->mouseY()) : QPoint(-1, -1);
  const QPointer<DvGuiPushButton> self = this;
  DV_TRACE(kTraceButton, "%s DvGuiPushButton::%s() mouse before x=%d y=%d\n", vgs_timestr(), slot, noted.x(),
           noted.y());
  CallBackFn_g(control(), event, widget_handle(this));
  if (self) {
    DV_TRACE(kTraceButton, "%s DvGuiPushButton::%s() mouse after x=%d y=%d\n", vgs_timestr(), slot, noted.x(),
             noted.y());
  }
  if (!screen || noted.x() < 0) return;
  screen->setMousePos(noted.x(), noted.y());
  DV_TRACE(kTraceButton, "%s DvGuiPushButton::%s() mouse reset x=%d y=%d\n", vgs_timestr(), slot, noted.x(), noted.y());
}

void DvGuiPushButton::s_clicked() { report(kButtonClicked, "s_clicked"); }
void DvGuiPushButton::s_pressed() { report(kButtonPressed, "s_pressed"); }
void DvGuiPushButton::s_released() { report(kButtonReleased, "s_released"); }

void DvGuiPushButton::saveToStream(QDataStream& stream) const {
  stream << QRect(pos(), QWidget::size()) << text() << tipText << static_cast<qint8>(isEnabled() ? 1 : 0) << font()
         << palette() << spare_;
}

void DvGuiPushButton::loadFromStream(QDataStream& stream) {
  QString caption;
  qint8 enabled = 0;
  QFont shown;
  QPalette colours;
  stream >> caption >> tipText >> enabled >> shown >> colours >> spare_;
  setEnabled(enabled != 0);
  setText(caption);
  setFont(shown);
  setPalette(colours);
  setToolTip(tipText);
  qDebug("%s", ("Push button loaded. My text is `" + caption + "'").toLocal8Bit().constData());
}

DvGuiLabel::DvGuiLabel(QWidget* parent, const char* name) : QLabel(parent), DvGuiWidget(kLabel) {
  if (name) setObjectName(name);
}

void DvGuiLabel::saveToStream(QDataStream& stream) const {
  stream << QRect(pos(), QWidget::size()) << font() << palette() << text();
}

void DvGuiLabel::loadFromStream(QDataStream& stream) {
  QFont shown;
  QPalette colours;
  QString caption;
  stream >> shown >> colours >> caption;
  setText(caption);
  setFont(shown);
  setPalette(colours);
  qDebug("%s", ("Label loaded. My text is `" + caption + "'").toLocal8Bit().constData());
}

}  // namespace dv
