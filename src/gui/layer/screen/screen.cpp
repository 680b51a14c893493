// The screen window: construction, registered widgets, contents size, repaint and closing.
#include "gui/layer/screen/screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "core/runtime.h"
#include "gui/layer/screen/saved_region.h"
#include "gui/layer/screen/screen_links.h"
#include "gui/layer/screen/text_cursor.h"

namespace dv {
namespace {

constexpr TraceBits kTraceLifetime = mask1(0x100220) | mask1(0x800);
constexpr TraceBits kTraceRepaint = mask1(0x400) | mask1(0x800);
constexpr TraceBits kTraceWidgets = mask1(0x800);
constexpr TraceBits kTraceHiding = mask1(0x200);
constexpr TraceBits kTraceClosing = mask1(0x800) | mask2(0x200);
constexpr TraceBits kTraceRelease = mask1(0xC00);
constexpr TraceBits kTraceMouse = mask1(0xC008) | mask2(0x8);

// Shows the screen's image and its cursor; it is the parent of the screen's widgets.
class ScreenCanvas : public QWidget {
 public:
  ScreenCanvas(DvGuiScreen* screen, QWidget* parent) : QWidget(parent), screen_(screen) {
    setObjectName("qt_viewport");
    setAutoFillBackground(true);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    const QRect r = event->rect();
    screen_->drawContents(&painter, r.x(), r.y(), r.width(), r.height());
  }

 private:
  DvGuiScreen* screen_;
};

void set_window_colour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
}

Qt::ScrollBarPolicy policy_of(int mode) {
  return mode == DvGuiScreen::kScrollOn    ? Qt::ScrollBarAlwaysOn
         : mode == DvGuiScreen::kScrollOff ? Qt::ScrollBarAlwaysOff
                                           : Qt::ScrollBarAsNeeded;
}

}  // namespace

DvGuiScreen::DvGuiScreen(QWidget* parent, int id, Qt::WindowFlags window_flags) : QScrollArea(parent), iWinID(id) {
  setWindowFlags(windowFlags() | window_flags);
  setObjectName("Screen");
  const QPalette palette = QApplication::palette();
  foreColor_ = palette.color(QPalette::Active, QPalette::WindowText);
  backColor_ = palette.color(QPalette::Active, QPalette::Window);
  blinkTimer_ = new QTimer(this);
  refreshTimer_ = new QTimer(this);
  refreshTimer_->setSingleShot(true);
  connect(blinkTimer_, &QTimer::timeout, this, &DvGuiScreen::cursorBlinkTimerSlot);
  connect(refreshTimer_, &QTimer::timeout, this, &DvGuiScreen::refreshWidgetTimerSlot);

  // No frame of its own: a screen of w x h pixels shows a canvas of w x h whole, without scroll bars.
  setFrameShape(QFrame::NoFrame);
  canvas_ = new ScreenCanvas(this, this);
  canvas_->resize(0, 0);
  setWidget(canvas_);
  setWidgetResizable(false);
  setFocusPolicy(Qt::StrongFocus);
  canvas_->setFocusPolicy(Qt::StrongFocus);
  viewport()->setFocusPolicy(Qt::StrongFocus);
  set_window_colour(viewport(), backColor_);
  set_window_colour(canvas_, backColor_);
  installEventFilter(this);
  viewport()->installEventFilter(this);
  canvas_->installEventFilter(this);
  setFocusProxy(canvas_);

  imageSize_ = QSize(1, 1);
  image_ = QImage(imageSize_, QImage::Format_RGB32);
  image_.fill(backColor_);
}

DvGuiScreen::~DvGuiScreen() {
  if (kTraceLifetime.on()) qDebug("DvGuiScreen::~DvGuiScreen() deletes DvGuiScreen=%p", static_cast<void*>(this));
  blinkTimer_->disconnect(this);
  refreshTimer_->disconnect(this);
  if (inkeyTimer_) inkeyTimer_->disconnect(this);
  removeEventFilter(this);
}

QWidget* DvGuiScreen::createWidget(int type, int x1, int y1, int x2, int y2, const char* text, bool enabled,
                                   QFont* font, const char* tip) {
  return addCreatedWidget(screen_links::create_widget(type, canvas_), x1, y1, x2, y2, text, enabled, font, tip, true,
                          true);
}

QWidget* DvGuiScreen::addCreatedWidget(QWidget* widget, int x1, int y1, int x2, int y2, const char* text, bool enabled,
                                       QFont* font, const char* tip, bool show, bool clearUnder) {
  if (!widget) return nullptr;
  const QFont used = font ? *font : screen_links::application_font();
  DV_TRACE(kTraceWidgets, "DvGuiScreen::addCreatedWidget() widget=%p\n", static_cast<void*>(widget));
  DV_TRACE(kTraceWidgets, "DvGuiScreen::addCreatedWidget() installEventFilter this=%p widg=%p\n",
           static_cast<void*>(this), static_cast<void*>(widget));
  widget->installEventFilter(this);
  widget->setFont(used);
  widget->setEnabled(enabled);
  widget->setProperty("text", screen_links::to_text(text ? text : "", &used));
  if (qobject_cast<QLabel*>(widget)) widget->setFocusProxy(this);
  if (tip && *tip) widget->setToolTip(screen_links::to_text(tip, &used));
  QRect target(QPoint(x1, y1), QPoint(x2, y2));
  if (target.width() == 0) target.setWidth(widget->sizeHint().width());
  if (target.height() == 0) target.setHeight(widget->sizeHint().height());
  widget->resize(target.size());
  if (clearUnder) {
    fillImage(target, backColor_);
    for (QWidget* other : registeredWidgets()) {
      if (!other->isVisible() || !target.contains(widgetRect(other))) continue;
      DV_TRACE(kTraceHiding, "-> DvGuiScreen::addCreatedWidget() hide widget=%p %s\n", static_cast<void*>(other),
               vgsCallstack());
      other->hide();
    }
  }
  widgets_.append(widget);
  if (widget->parentWidget() != canvas_) widget->setParent(canvas_);
  widget->move(target.topLeft());
  installFilterOnDescendants(widget);
  if (show) widget->show();
  return widget;
}

void DvGuiScreen::installFilterOnDescendants(QWidget* widget) {
  for (QWidget* child : widget->findChildren<QWidget*>()) {
    DV_TRACE(kTraceWidgets, "DvGuiScreen::addCreatedWidget() installEventFilter this=%p child=%p\n",
             static_cast<void*>(this), static_cast<void*>(child));
    child->installEventFilter(this);
  }
}

void DvGuiScreen::releaseWidget(QWidget* widget) {
  widgets_.removeAll(widget);
  widgets_.removeAll(nullptr);
  for (auto& [id, region] : regions_) {
    DV_TRACE(kTraceRelease, "DvGuiScreen::releaseWidget(%p)\n", static_cast<void*>(widget));
    region->widgets.removeAll(widget);
  }
  adjustContentsSize();
}

std::vector<QWidget*> DvGuiScreen::registeredWidgets() const {
  std::vector<QWidget*> alive;
  for (const QPointer<QWidget>& widget : widgets_) {
    if (widget) alive.push_back(widget.data());
  }
  return alive;
}

bool DvGuiScreen::holdsWidgets() const { return !registeredWidgets().empty(); }

void DvGuiScreen::derefAllWidgets() {
  for (QWidget* widget : registeredWidgets()) {
    DV_TRACE(kTraceWidgets | mask2(0x200), "%s DvGuiScreen::derefAllWidgets() iWinID=%d\n", vgs_timestr(), iWinID);
    screen_links::deref_widget(widget);
  }
}

bool DvGuiScreen::moveWidget(QWidget* widget, int x, int y) {
  if (!widget || !widgets_.contains(widget)) return false;
  widget->move(x, y);
  return true;
}

bool DvGuiScreen::resizeWidget(QWidget* widget, int w, int h) {
  if (!widget || !widgets_.contains(widget)) return false;
  widget->resize(w, h);
  adjustContentsSize();
  return true;
}

QRect DvGuiScreen::widgetRect(const QWidget* widget) const { return widget->geometry(); }

void DvGuiScreen::setHScrollMode(int mode) {
  hScrollMode_ = mode == kScrollOn || mode == kScrollOff ? mode : kScrollAuto;
  setHorizontalScrollBarPolicy(policy_of(hScrollMode_));
}

void DvGuiScreen::setVScrollMode(int mode) {
  vScrollMode_ = mode == kScrollOn || mode == kScrollOff ? mode : kScrollAuto;
  setVerticalScrollBarPolicy(policy_of(vScrollMode_));
}

int DvGuiScreen::hScrollMode() const { return hScrollMode_; }
int DvGuiScreen::vScrollMode() const { return vScrollMode_; }

QSize DvGuiScreen::contentsSize() const { return canvas_->size(); }

void DvGuiScreen::adjustContentsSize() {
  int w = 0, h = 0;
  for (QWidget* widget : registeredWidgets()) {
    if (!widget->isVisible() || widget->parentWidget() != canvas_) continue;
    w = std::max(w, widget->x() + widget->width());
    h = std::max(h, widget->y() + widget->height());
  }
  const QSize wanted(std::max(w, imageWidth()), std::max(h, imageHeight()));
  if (wanted == canvas_->size()) return;
  canvas_->resize(wanted);
  emit maxSizeHint(wanted + QSize(frameWidth(), frameWidth()));
}

void DvGuiScreen::updateContents(int x, int y, int w, int h) { canvas_->update(x, y, w, h); }

void DvGuiScreen::afterDrawing(const QRect& changed) {
  adjustContentsSize();
  updateContents(changed);
}

void DvGuiScreen::drawContents(QPainter* p, int cx, int cy, int cw, int ch) {
  const QRect asked(cx, cy, cw, ch);
  const QRect shown = asked & QRect(QPoint(0, 0), imageSize_);
  if (!shown.isEmpty()) p->drawImage(shown.topLeft(), image_, shown);
  if (!cursorShown_ || !cursorStyle_) return;
  const QFontMetrics metrics(cursorFont_);
  if (cursorStyle_->rect(cursorPos_, metrics).intersects(asked)) {
    cursorStyle_->paint(p, cursorPos_, metrics, foreColor_);
  }
}

WId DvGuiScreen::refreshWidget(int ms) {
  DV_TRACE(kTraceRepaint, "DvGuiScreen::refreshWidget(%d) at %f\n", ms, vgs_daysecs());
  if (ms <= 0) {
    refreshTimer_->stop();
    refreshWidgetTimerSlot();
  } else {
    refreshTimer_->start(ms);
  }
  return nativeHandle();
}

// The handle of the native window that shows the screen; asking for the screen's own would make it native.
WId DvGuiScreen::nativeHandle() const { return effectiveWinId(); }

// Without a window system of its own to ask, a repaint now of the whole screen is the forced repaint.
void DvGuiScreen::refreshWidgetTimerSlot() {
  canvas_->repaint();
  repaint();
  DV_TRACE(kTraceRepaint,
           "DvGuiScreen::refreshWidgetTimerSlot() at %f HWND=%p WinId=%p main=%p hasFocus()=%d rect: "
           "l=%d,t=%d,r=%d,b=%d\n",
           vgs_daysecs(), reinterpret_cast<void*>(nativeHandle()), reinterpret_cast<void*>(nativeHandle()), nullptr,
           hasFocus(), rect().left(), rect().top(), rect().right(), rect().bottom());
}

void DvGuiScreen::setMouseTracking(bool on, bool visibleOnly) {
  QWidget::setMouseTracking(on);
  viewport()->setMouseTracking(on);
  canvas_->setMouseTracking(on);
  for (QWidget* widget : registeredWidgets()) {
    if (!visibleOnly || widget->isVisible()) widget->setMouseTracking(on);
  }
}

void DvGuiScreen::startMouseTrap() {
  setMouseTracking(true, false);
  mouseTrap_ = true;
}

void DvGuiScreen::stopMouseTrap() {
  setMouseTracking(false, false);
  mouseTrap_ = false;
}

void DvGuiScreen::closeScreen() {
  bClosable_ = true;
  inkeyTimerExpiredSlot();
  DV_TRACE(kTraceClosing, "%s DvGuiScreen::closeScreen() iWinID=%d\n", vgs_timestr(), iWinID);
  close();
  DV_TRACE(kTraceClosing, "%s DvGuiScreen::closeScreen()-done iWinID=%d\n", vgs_timestr(), iWinID);
}

void DvGuiScreen::closeEvent(QCloseEvent* event) {
  DV_TRACE(kTraceWidgets, "DvGuiScreen::closeEvent() for winID=#%d, bClosable_=%d caption=%s\n", iWinID, bClosable_,
           windowTitle().toLocal8Bit().constData());
  if (!bClosable_) {
    event->ignore();
    DV_TRACE(kTraceWidgets, "DvGuiScreen::closeEvent() ignored\n");
    return;
  }
  derefAllWidgets();
  screen_links::release_screen(this);
  event->accept();
  DV_TRACE(kTraceWidgets, "DvGuiScreen::closeEvent() closable, accepted\n");
}

void DvGuiScreen::mousePressEvent(QMouseEvent* event) {
  DV_TRACE(kTraceMouse, "%s DvGuiScreen::mousePressEvent() winID=%d\n", vgs_timestr(), iWinID);
  QScrollArea::mousePressEvent(event);
}

void DvGuiScreen::mouseReleaseEvent(QMouseEvent* event) {
  DV_TRACE(kTraceMouse, "%s DvGuiScreen::mouseReleaseEvent() winID=%d\n", vgs_timestr(), iWinID);
  QScrollArea::mouseReleaseEvent(event);
}

}  // namespace dv
