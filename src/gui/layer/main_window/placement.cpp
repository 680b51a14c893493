// Showing and placing screens, which branches on their kind: a window of its own, an MDI child or the SDI central
// screen.
#include <QApplication>
#include <QScreen>

#include "gui/layer/main_window/main_window.h"
#include "gui/layer/main_window/user_window.h"
#include "gui/layer/screen/screen.h"

namespace dv {
namespace {

bool is_top_level(const DvGuiScreen* screen) { return screen->isWindow(); }

QSize desktop_size() {
  const QScreen* desktop = QGuiApplication::primaryScreen();
  return desktop ? desktop->geometry().size() : QSize();
}

}  // namespace

void DvGuiMainWindow::showScreen(DvGuiScreen* screen) {
  if (userWindow_ && screen->mdiChild_) return userWindow_->showChild(screen);
  screen->show();
}

bool DvGuiMainWindow::moveScreen(DvGuiScreen* screen, int x, int y) {
  if (is_top_level(screen)) {
    if (!centralWidget()) return false;
    screen->move(centralWidget()->mapToGlobal(QPoint(x, y)));
  } else if (userWindow_ && screen->mdiChild_) {
    userWindow_->moveChild(screen, x, y);
  } else {
    screen->move(x, y);
  }
  return true;
}

bool DvGuiMainWindow::resizeScreen(DvGuiScreen* screen, int width, int height) {
  if (userWindow_ && screen->mdiChild_) {
    userWindow_->resizeChild(screen, width, height);
  } else {
    screen->QWidget::resize(width, height);
  }
  return true;
}

QPoint DvGuiMainWindow::screenPos(DvGuiScreen* screen) const {
  QWidget* central = centralWidget();
  if (!central) return {};
  if (is_top_level(screen)) return central->mapFromGlobal(screen->pos());
  const bool own_position = !(userWindow_ && screen->mdiChild_) || screen->isMaximized() || screen->mdiFill_;
  if (own_position) {
    QWidget* parent = screen->parentWidget();
    return parent ? central->mapFromGlobal(parent->mapToGlobal(screen->pos())) : QPoint();
  }
  QWidget* frame = mdi_frame(screen);
  QWidget* area = frame ? frame->parentWidget() : nullptr;
  return area ? central->mapFromGlobal(area->mapToGlobal(frame->pos())) : QPoint();
}

bool DvGuiMainWindow::centerScreen(DvGuiScreen* screen, bool centre) {
  if (screen->mdiChild_) return false;
  QWidget* moved = screen->window();
  const QSize desktop = desktop_size();
  int x = 0, y = 0;
  if (centre) {
    x = desktop.width() / 2 - moved->width() / 2;
    y = desktop.height() / 2 - moved->height() / 2;
  } else {
    x = std::min(std::max(moved->x(), 0), desktop.width() - moved->width());
    y = std::min(std::max(moved->y(), 0), desktop.height() - moved->height());
  }
  moved->move(x, y);
  return true;
}

}  // namespace dv
