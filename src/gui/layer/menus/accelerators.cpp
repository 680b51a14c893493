// Accelerators of menu items, and running the menu bar from the keyboard.
#include <QApplication>
#include <QKeySequence>
#include <QMenuBar>

#include "core/runtime.h"
#include "gui/layer/flat/application.h"
#include "gui/layer/input/key_table.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/menus/key_codes.h"
#include "gui/layer/menus/popup_menu.h"
#include "gui/layer/screen/screen.h"

namespace dv {
namespace {

constexpr TraceBits kTraceAccel = mask1(0x800) | mask2(0x200);
constexpr TraceBits kTraceMessages = mask1(0x800);

struct ModifiedColumn {
  KeyRow::Column column;
  int modifier;
};
constexpr ModifiedColumn kAccelColumns[] = {
    {KeyRow::plain, 0}, {KeyRow::ctrl, kOldCtrl}, {KeyRow::alt, kOldAlt}, {KeyRow::shift, kOldShift}};

// The menus hang in the main window's bar but belong to no window, so the key counts wherever the program has the
// keyboard.
void give_shortcut(QAction* action, const QKeySequence& key) {
  action->setShortcut(key);
  action->setShortcutContext(Qt::ApplicationShortcut);
}

}  // namespace

int DvGuiMainWindow::_translateDvKey(int inkey) {
  DV_TRACE(kTraceAccel, "DvGuiMainWindow::_translateDvKey(%d)\n", inkey);
  if (inkey == 0) return 0;  // the columns without a code hold 0
  for (const auto& [key, row] : dvGuiKeyMap) {
    for (const ModifiedColumn& column : kAccelColumns) {
      if (row[column.column] == inkey) return key + column.modifier;
    }
  }
  return 0;
}

bool DvGuiMainWindow::setMenuItemAccel(int parentId, int itemId, int inkey) {
  if (!hasMenuBar_) return false;
  const int key = _translateDvKey(inkey);
  if (key == 0) {
    if (kTraceMessages.on()) {
      qDebug("DvGuiMainWindow::setMenuItemAccel(%d,%d,%d) : Unknown key value %d", parentId, itemId, inkey, inkey);
    }
    return false;
  }
  if (!popupMenu(parentId, nullptr)) {
    if (kTraceMessages.on())
      qDebug("DvGuiMainWindow::setMenuItemAccel(%d,%d...) Parent ID not found", parentId, itemId);
    return false;
  }
  if (QAction* action = menuEntry(parentId, itemId)) give_shortcut(action, QKeySequence(toolkit_key(key)));
  return true;
}

bool DvGuiMainWindow::setMenuItemAccel(int parentId, int itemId, const QString& keyText) {
  if (!hasMenuBar_) return false;
  const QKeySequence parsed = QKeySequence::fromString(keyText, QKeySequence::PortableText);
  if (parsed.isEmpty() || parsed[0].key() == Qt::Key_unknown) {
    if (kTraceMessages.on()) {
      qDebug("DvGuiMainWindow::setMenuItemAccel(%d,%d,...) : Cannot assign key for '%s'", parentId, itemId,
             keyText.toLocal8Bit().constData());
    }
    return false;
  }
  if (!popupMenu(parentId, nullptr)) {
    if (kTraceMessages.on())
      qDebug("DvGuiMainWindow::setMenuItemAccel(%d,%d,..) Parent ID not found", parentId, itemId);
    return false;
  }
  if (QAction* action = menuEntry(parentId, itemId)) give_shortcut(action, QKeySequence(parsed[0]));
  return true;
}

QString DvGuiMainWindow::getMenuItemAccelString(int parentId, int itemId) {
  if (!hasMenuBar_) return {};
  if (!popupMenu(parentId, nullptr)) {
    if (kTraceMessages.on()) {
      qDebug("DvGuiMainWindow::getMenuItemAccelString(%d,%d,..) Parent ID not found", parentId, itemId);
    }
    return {};
  }
  const QAction* action = menuEntry(parentId, itemId);
  return action ? action->shortcut().toString(QKeySequence::PortableText) : QString();
}

void DvGuiMainWindow::execMenuBar() {
  activateWindow();
  DV_TRACE(kTraceAccel, "DvGuiMainWindow::execMenuBar()\n");
  const QWidget* focus = focusWidget();
  if (!focus || !(qobject_cast<const QMenu*>(focus) || qobject_cast<const QMenuBar*>(focus))) menuBar()->setFocus();
  menuBarExec_ = true;
  while (menuBarExec_ && !DVGUIapplicExiting()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

void DvGuiMainWindow::doneMenuBarExec() {
  DV_TRACE(kTraceAccel, "DvGuiMainWindow::doneMenuBarExec()\n");
  if (!menuBarExec_) return;
  menuBarExec_ = false;
  menuBar()->clearFocus();
  if (!curScreen_) return;
  curScreen_->window()->activateWindow();
  curScreen_->window()->raise();
  curScreen_->setFocus();
}

}  // namespace dv
