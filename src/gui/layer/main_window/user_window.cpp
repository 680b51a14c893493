#include "gui/layer/main_window/user_window.h"

#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>

#include "builtins/system/event_names.h"
#include "core/runtime.h"
#include "gui/layer/main_window/captions.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/screen/screen.h"

namespace dv {
namespace {

constexpr TraceBits kTraceLifetime = mask1(0x800);
constexpr TraceBits kTraceMouse = mask1(0xC800);
constexpr TraceBits kTraceFilter = mask1(0xC000) | mask2(0x2);

constexpr Qt::WindowFlags kFramedChild = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint;
constexpr Qt::WindowFlags kFillChild = Qt::SubWindow | Qt::FramelessWindowHint;

}  // namespace

QWidget* mdi_frame(const DvGuiScreen* screen) {
  return screen ? qobject_cast<QMdiSubWindow*>(screen->parentWidget()) : nullptr;
}

DvGuiUserWindow::DvGuiUserWindow(QWidget* parent) : QMdiArea(parent) {
  setObjectName("UserWindow");
  DV_TRACE(kTraceLifetime, "%s DvGuiUserWindow::DvGuiUserWindow() this=%p parent=%p\n", vgs_timestr(),
           static_cast<void*>(this), static_cast<void*>(parent));
  setBackground(QPixmap("tile.xpm"));
}

DvGuiUserWindow::~DvGuiUserWindow() {
  DV_TRACE(kTraceLifetime, "%s DvGuiUserWindow::~DvGuiUserWindow() this=%p\n", vgs_timestr(), static_cast<void*>(this));
}

DvGuiScreen* DvGuiUserWindow::newScreen(const char* caption, int id) {
  const bool first = subWindowList().isEmpty();
  auto* screen = new DvGuiScreen(nullptr, id);
  addSubWindow(screen, first ? kFillChild : kFramedChild);
  screen->mdiFill_ = first;
  screen->setWindowIcon(QPixmap("screen.xpm"));
  set_caption(screen, QString::fromLatin1(caption));
  screen->mdiChild_ = true;
  return screen;
}

void DvGuiUserWindow::showChild(DvGuiScreen* screen) {
  if (screen->mdiChild_ && screen->mdiFill_) return showFillScreen(screen);
  if (QWidget* frame = mdi_frame(screen)) frame->showNormal();
  screen->showNormal();
}

void DvGuiUserWindow::showFillScreen(DvGuiScreen* screen) {
  if (!screen->isHidden() || !screen->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
    if (QWidget* frame = mdi_frame(screen)) frame->showNormal();
    screen->showNormal();
  }
  if (screen->mdiChild_) screen->mdiFill_ = true;
  fitScreen(screen);
}

// The frame's title bar and borders go outside the area, so that the screen covers exactly what the area shows.
void DvGuiUserWindow::fitScreen(DvGuiScreen* screen) {
  QWidget* frame = mdi_frame(screen);
  if (!frame) return;
  const QMargins around = frame->contentsMargins();
  frame->setGeometry(QRect(QPoint(-around.left(), -around.top()), viewport()->size().grownBy(around)));
}

void DvGuiUserWindow::moveChild(DvGuiScreen* screen, int x, int y) {
  QWidget* frame = mdi_frame(screen);
  if (!frame) screen->move(x, y);
  if (screen->isVisible()) screen->showNormal();
  if (frame) frame->move(x, y);
}

void DvGuiUserWindow::resizeChild(DvGuiScreen* screen, int width, int height) {
  QWidget* frame = mdi_frame(screen);
  screen->resize(width, height);
  if (screen->isVisible()) screen->showNormal();
  // The frame's title bar and borders are its margins; its layout then gives the screen the rest.
  if (frame) frame->resize(QSize(width, height).grownBy(frame->contentsMargins()));
}

void DvGuiUserWindow::mousePressEvent(QMouseEvent* e) {
  DV_TRACE(kTraceMouse, "%s DvGuiUserWindow::mousePressEvent(): event=%s this=%p\n", vgs_timestr(),
           vgs_eventName(e->type()).c_str(), static_cast<void*>(this));
  if (e->button() == Qt::RightButton && dvGuiMainWin) dvGuiMainWin->execWorkspaceContextMenu();
}

// The area's viewport takes its new size after the area, so the fill screen follows the viewport.
bool DvGuiUserWindow::viewportEvent(QEvent* e) {
  const bool handled = QMdiArea::viewportEvent(e);
  if (e->type() != QEvent::Resize) return handled;
  for (QMdiSubWindow* frame : subWindowList()) {
    auto* screen = qobject_cast<DvGuiScreen*>(frame->widget());
    if (screen && screen->mdiChild_ && screen->mdiFill_) fitScreen(screen);
  }
  return handled;
}

bool DvGuiUserWindow::eventFilter(QObject* o, QEvent* e) {
  DV_TRACE(kTraceFilter, "%s DvGuiUserWindow::eventFilter() event=%s obj=%p this=%p\n", vgs_timestr(),
           vgs_eventName(e->type()).c_str(), static_cast<void*>(o), static_cast<void*>(this));
  return QMdiArea::eventFilter(o, e);
}

}  // namespace dv
