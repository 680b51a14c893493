// The main window's events for the application's callback, its close, and its geometry.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include "builtins/system/event_names.h"
#include "core/runtime.h"
#include "gui/layer/flat/callbacks.h"
#include "gui/layer/main_window/event_numbers.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/main_window/status_bar.h"
#include "gui/layer/main_window/user_window.h"
#include "gui/layer/screen/screen.h"
#include "io/console/status_message.h"

namespace dv {
namespace {

constexpr TraceBits kTraceFilterStart = mask1(0xC800) | mask2(0x2);
constexpr TraceBits kTraceFilterMenus = mask1(0xC800);
constexpr TraceBits kTraceCallback = mask1(0xC800) | mask1(0x6030) | mask3(0x200000);
constexpr TraceBits kTraceClose = mask1(0xC800) | mask2(0x200);
constexpr TraceBits kTraceResize = mask1(0x2);
constexpr TraceBits kTraceMessages = mask1(0x800);

std::string name_of(const QEvent* e) { return vgs_eventName(e->type()); }

QSize desktop_size() {
  const QScreen* desktop = QGuiApplication::primaryScreen();
  return desktop ? desktop->geometry().size() : QSize();
}

void clear_status_message() { vgsStatBarMsg(""); }

enum GeometryCode : int {
  kFrameY = 1,
  kFrameX,
  kFrameHeight,
  kFrameWidth,
  kY = 11,
  kX,
  kHeight,
  kWidth,
  kVisibleHeight = 21,
  kVisibleWidth,
  kContentsHeight,
  kContentsWidth,
};

}  // namespace

void DvGuiMainWindow::setApplicationCallback(ApplicationCallback callback, DVvar* object) {
  if (object) callBackObj_ = object;
  if (callback) gAppWindow_CallBackFn = callback;
}

int DvGuiMainWindow::invokeCallBackFn(QEvent* e, QObject* source, const char* origin) {
  if (!e) return 1;
  DV_TRACE(kTraceCallback,
           "%s DvGuiMainWindow::invokeCallBackFn() event=%s winID=%d gAppWindow_CallBackFn=%p qObj=%p from=%s\n",
           vgs_timestr(), name_of(e).c_str(), curScreenId_, reinterpret_cast<void*>(gAppWindow_CallBackFn),
           static_cast<void*>(source), origin);
  if (!gAppWindow_CallBackFn) return -1;
  const int number = application_event_number(source, e);
  if (number == kNotPassed) return 1;
  DV_TRACE(kTraceCallback, "%s DvGuiMainWindow::invokeCallBackFn() executing event=%s winID=%d obj=%p from=%s\n",
           vgs_timestr(), name_of(e).c_str(), curScreenId_, static_cast<void*>(source), origin);
  return gAppWindow_CallBackFn(callBackObj_, number, curScreenId_, origin);
}

void DvGuiMainWindow::menuEventSeen(QEvent* e) {
  DV_TRACE(kTraceFilterMenus, "%s DvGuiMainWindow::eventFilter():%d event=%s in QPopupMenu\n", vgs_timestr(), __LINE__,
           name_of(e).c_str());
  if (e->type() == QEvent::Show) ++openPopups_;
  if (e->type() != QEvent::Hide) return;
  --openPopups_;
  if (menuBarExec_ && openPopups_ == 0 && !menuBar()->hasFocus()) doneMenuBarExec();
  clear_status_message();
}

void DvGuiMainWindow::menuBarEventSeen(QEvent* e) {
  DV_TRACE(kTraceFilterMenus, "%s DvGuiMainWindow::eventFilter():%d event=%s in QMenuBar\n", vgs_timestr(), __LINE__,
           name_of(e).c_str());
  if (e->type() == QEvent::FocusOut && menuBarExec_ && openPopups_ == 0) doneMenuBarExec();
  const bool escape_released = e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape;
  if (escape_released && menuBarExec_) doneMenuBarExec();
}

bool DvGuiMainWindow::eventFilter(QObject* source, QEvent* e) {
  DV_TRACE(kTraceFilterStart, "%s DvGuiMainWindow::eventFilter()start event=%s obj=%p this=%p\n", vgs_timestr(),
           name_of(e).c_str(), static_cast<void*>(source), static_cast<void*>(this));
  if (qobject_cast<QMenu*>(source)) menuEventSeen(e);
  if (qobject_cast<QMenuBar*>(source)) menuBarEventSeen(e);
  if (mouseTrap_ && e->type() == QEvent::MouseMove) {
    mousePos_ = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
  }
  DV_TRACE(kTraceCallback, "%s DvGuiMainWindow::eventFilter():%d event=%s gAppWindow_CallBackFn=%p obj=%p\n",
           vgs_timestr(), __LINE__, name_of(e).c_str(), reinterpret_cast<void*>(gAppWindow_CallBackFn),
           static_cast<void*>(source));
  if (!gAppWindow_CallBackFn || e->type() == QEvent::ChildRemoved) {
    return QMainWindow::eventFilter(source, e);
  }
  const int answer = invokeCallBackFn(e, source, "Screen");
  DV_TRACE(kTraceCallback, "%s DvGuiMainWindow::eventFilter():%d event=%s accept/return=%s\n", vgs_timestr(), __LINE__,
           name_of(e).c_str(), answer == 0 ? "TRUE" : "FALSE");
  return answer == 0;
}

void DvGuiMainWindow::closeEvent(QCloseEvent* e) {
  const DvGuiScreen* active = activeScreen();
  const int screenId = active ? active->winID() : -1;
  DV_TRACE(kTraceClose, "DvGuiMainWindow::closeEvent() winID=%d screen=%p winid=%d\n", curScreenId_,
           static_cast<const void*>(active), screenId);
  int answer = 1;
  if (gAppWindow_CallBackFn) {
    const int reported = curScreenId_ > 1 && screenId == 1 ? 1 : curScreenId_;
    answer = gAppWindow_CallBackFn(callBackObj_, kCloseEvent, reported, "Screen");
  }
  if (answer == 0) return e->ignore();
  e->accept();
  _bb_gappwindow_closequit();
}

void DvGuiMainWindow::resize(int w, int h, int mode) {
  const QSize desktop = desktop_size();
  const int bounded_w = std::min(w, x() + desktop.width());
  const int bounded_h = std::min(h, y() + desktop.height());
  if (mode == 0) {
    resize(bounded_w, bounded_h);
    DV_TRACE(kTraceResize, "DvGuiMainWindow::resize(%d,%d,%d) new w/h=%d/%d\n", w, h, mode, bounded_w, bounded_h);
  } else if (mode == 1) {
    // The screen's contents bound the window from above; they follow the image only once it is drawn on.
    if (centralScreen_) centralScreen_->adjustContentsSize();
    if (layout()) layout()->activate();  // a window not yet shown has not placed its central widget
    // A screen's own frame is not its room: the size is that of what it shows.
    const QWidget* central = centralWidget();
    const int frame = centralScreen_ ? 2 * centralScreen_->frameWidth() : 0;
    const int W = bounded_w + frame + (width() - (central ? central->width() : 0));
    const int H = bounded_h + frame + (height() - (central ? central->height() : 0));
    resize(W, H);
    DV_TRACE(kTraceResize, "DvGuiMainWindow::resize(%d,%d,%d) corrected new w/h=%d/%d\n", w, h, mode, W, H);
    if (!isVisible()) pendingCentralSize_ = QSize(w, h);
  } else if (kTraceMessages.on()) {
    qDebug("DvGuiMainWindow::resize() Resize mode incorrect (%d). Should be 0 or 1.", mode);
  }
}

// The bars of a window that was never shown have no height yet, so a size asked for the central widget is asked again
// once they have.
void DvGuiMainWindow::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!pendingCentralSize_.isValid()) return;
  const QSize asked = std::exchange(pendingCentralSize_, QSize());
  QTimer::singleShot(0, this, [this, asked] { resize(asked.width(), asked.height(), 1); });
}

void DvGuiMainWindow::resize(int w, int h) {
  if (w < minimumWidth()) {
    if (kTraceMessages.on()) qDebug("DvGuiMainWindow::resize() width < minWidth=%d", minimumWidth());
    w = minimumWidth();
  }
  if (h < minimumHeight()) {
    if (kTraceMessages.on()) qDebug("DvGuiMainWindow::resize() height < minHeight=%d", minimumHeight());
    h = minimumHeight();
  }
  QMainWindow::resize(w, h);
}

void DvGuiMainWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  if (!layout()) return;
  setMinimumSize(minSize_);
  layout()->setSizeConstraint(QLayout::SetMinimumSize);
}

QSize DvGuiMainWindow::size(int mode) const {
  switch (mode) {
    case 1: return QMainWindow::size();
    case 2: return centralWidget() ? centralWidget()->size() : QSize(0, 0);
    case 3: return QSize(x(), y());
    case 9: return desktop_size();
  }
  if (kTraceMessages.on()) qDebug("DvGuiMainWindow::size(): Size mode incorrect (%d). Should be 1, 2, 3 or 9", mode);
  return {0, 0};
}

int DvGuiMainWindow::geometryValue(int code) const {
  const DvGuiScreen* active = activeScreen();
  switch (code) {
    case kFrameY: return frameGeometry().y();
    case kFrameX: return frameGeometry().x();
    case kFrameHeight: return frameGeometry().height();
    case kFrameWidth: return frameGeometry().width();
    case kY: return geometry().y();
    case kX: return geometry().x();
    case kHeight: return geometry().height();
    case kWidth: return geometry().width();
    case kVisibleHeight: return active ? active->viewport()->height() : -1;
    case kVisibleWidth: return active ? active->viewport()->width() : -1;
    case kContentsHeight: return active ? active->contentsSize().height() : -1;
    case kContentsWidth: return active ? active->contentsSize().width() : -1;
  }
  return -1;
}

void DvGuiMainWindow::adjustMaxSizeToCentralWidget(QSize hint) {
  const QWidget* central = centralWidget();
  if (!central) return;
  const int dw = frameGeometry().width() - central->width();
  const int dh = frameGeometry().height() - central->height();
  const int maxW = std::max(minimumWidth(), std::min(maxSize_.width(), hint.width() + dw));
  const int maxH = std::max(minimumHeight(), std::min(maxSize_.height(), hint.height() + dh));
  setMaximumSize(maxW, maxH);
}

void DvGuiMainWindow::processTimerSlot() { QCoreApplication::processEvents(QEventLoop::AllEvents, processTime_); }

DvGuiScreen* DvGuiMainWindow::activeScreen() const {
  if (centralScreen_) return centralScreen_;
  if (!userWindow_) return nullptr;
  const QMdiSubWindow* frame = userWindow_->activeSubWindow();
  return frame ? qobject_cast<DvGuiScreen*>(frame->widget()) : nullptr;
}

int DvGuiMainWindow::addStatusBox(int x, int width, int style1, int style2) {
  if (!hasStatusBar_ || !statusBar_) return -1;
  return statusBar_->addBox(x, width, style1, style2) ? statusBar_->lastBoxId() : -1;
}

bool DvGuiMainWindow::removeStatusBox(int id) { return hasStatusBar_ && statusBar_ && statusBar_->remove(id); }

bool DvGuiMainWindow::setStatusBoxText(int id, const QString& text, QFont* font, int timeout, QColor* foreground,
                                       QColor* background) {
  return hasStatusBar_ && statusBar_ && statusBar_->setBoxText(id, text, font, timeout, foreground, background);
}

void DvGuiMainWindow::startStatusClock(DVvar* item, int seconds) {
  if (statusClock_) statusClock_->start(item, seconds);
}

void DvGuiMainWindow::setStatusClockInterval(int seconds) {
  if (statusClock_) statusClock_->setInterval(seconds);
}

void DvGuiMainWindow::stopStatusClock() {
  if (statusClock_) statusClock_->stop();
}

int DvGuiMainWindow::textWidth(QFont* font, const QString& text) const {
  return QFontMetrics(font ? *font : this->font()).horizontalAdvance(text);
}

}  // namespace dv
