// What the menu classes ask of an entry beyond building it: whether it is enabled, the highlight, and a pull-down
// opened by the program.
#include <QMenuBar>

#include "gui/layer/flat/main_window.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/menus/popup_menu.h"

namespace dv {

int DvGuiMainWindow::menuItemEnabled(int parentId, int itemId) const {
  const QAction* action = menuEntry(parentId, itemId);
  return action ? action->isEnabled() : -1;
}

bool DvGuiMainWindow::setMenuItemCurrent(int parentId, int itemId) {
  DvGuiPopupMenu* parent = popupMenu(parentId, nullptr);
  QAction* action = menuEntry(parentId, itemId);
  if (!parent || !action || !action->isEnabled() || action->isSeparator()) return false;
  parent->setActiveAction(action);
  return true;
}

// A pull-down of the bar opens below its entry; one inside another pull-down beside its entry there, when that one
// is open; any other where the mouse is.
bool DvGuiMainWindow::openMenu(int id) {
  DvGuiPopupMenu* menu = popupMenu(id, nullptr);
  if (!menu || !hasMenuBar_) return false;
  QPoint at = QCursor::pos();
  const QRect in_bar = menuBar()->actionGeometry(menu->menuAction());
  if (in_bar.isValid() && menuBar()->actions().contains(menu->menuAction())) {
    at = menuBar()->mapToGlobal(in_bar.bottomLeft());
  } else {
    for (const auto& other : popupMenus_) {
      if (!other || !other->isVisible() || !other->actions().contains(menu->menuAction())) continue;
      at = other->mapToGlobal(other->actionGeometry(menu->menuAction()).topRight());
    }
  }
  menu->popup(at);
  return true;
}

int DVGUIMenuItemEnabled(int menu_id, int item_id) {
  return dvGuiMainWin ? dvGuiMainWin->menuItemEnabled(menu_id, item_id) : -1;
}

bool DVGUISetMenuItemCurrent(int menu_id, int item_id) {
  return dvGuiMainWin && dvGuiMainWin->setMenuItemCurrent(menu_id, item_id);
}

bool DVGUIShowMenu(int id) { return dvGuiMainWin && dvGuiMainWin->openMenu(id); }

}  // namespace dv
