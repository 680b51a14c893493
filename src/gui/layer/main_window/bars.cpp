// The bars of the main window, the MDI area's context menu and the main window's mouse trap.
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "core/runtime.h"
#include "gui/layer/application/ways_out.h"
#include "gui/layer/main_window/captions.h"
#include "gui/layer/main_window/main_window.h"

namespace dv {
namespace {

constexpr TraceBits kTraceBars = mask1(0x800);
constexpr TraceBits kTraceTrap = mask1(0xA00);
constexpr int kVertical = 2;

void toggle(QWidget* bar) { bar->setVisible(!bar->isVisible()); }

}  // namespace

void DvGuiMainWindow::showMenu() {
  if (!hasMenuBar_) return;
  DV_TRACE(kTraceBars, "%s DvGuiMainWindow::showMenu() this=%p menu=%p\n", vgs_timestr(), static_cast<void*>(this),
           static_cast<void*>(menuBar()));
  toggle(menuBar());
}

void DvGuiMainWindow::showTool() {
  if (hasToolBar_ && toolBar_) toggle(toolBar_);
}

void DvGuiMainWindow::showStatus() {
  if (hasStatusBar_) toggle(statusBar());
}

void DvGuiMainWindow::toolButtonClicked(int id) {
  if (toolCallBackFn_) toolCallBackFn_(id);
}

int DvGuiMainWindow::execWorkspaceContextMenu() {
  QMenu menu;
  DV_TRACE(kTraceBars, "%s DvGuiMainWindow::execWorkspaceContextMenu() Menu=%p Visible=%d\n", vgs_timestr(),
           static_cast<void*>(&menu), menuBar()->isVisible());
  QAction* entry = menu.addAction(menuBar()->isVisible() ? tr("Hide &menubar") : tr("Show &menubar"), this,
                                  &DvGuiMainWindow::showMenu);
  const ModalWait counted;
  return menu.exec(QCursor::pos(), entry) == entry ? 0 : -1;
}

void DvGuiMainWindow::startMouseTrapApp() {
  setMouseTracking(true);
  mouseTrap_ = true;
  const QList<QWidget*> below = findChildren<QWidget*>();
  for (QWidget* widget : below) widget->setMouseTracking(true);
  DV_TRACE(kTraceTrap, "-> DvGuiMainWindow::startMouseTrapApp() deleting=%p %s\n", static_cast<const void*>(&below),
           vgsCallstack());
}

void DvGuiMainWindow::stopMouseTrapApp() {
  setMouseTracking(false);
  DV_TRACE(kTraceTrap, "-> DvGuiMainWindow::stopMouseTrapApp() %s\n", vgsCallstack());
  mouseTrap_ = false;
}

int DvGuiMainWindow::appMouseX() const { return mousePos_.x() - mapToGlobal(QPoint(0, 0)).x(); }
int DvGuiMainWindow::appMouseY() const { return mousePos_.y() - mapToGlobal(QPoint(0, 0)).y(); }

int DvGuiMainWindow::dpi(int direction) { return direction == kVertical ? logicalDpiY() : logicalDpiX(); }

void DvGuiMainWindow::setApplicationCaption(const QString& caption) { set_caption(this, caption); }

QString DvGuiMainWindow::applicationCaption() const { return caption_of(this); }

}  // namespace dv
