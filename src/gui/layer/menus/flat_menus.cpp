// The flat functions of the menus and of the status bar.
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <cstring>

#include "builtins/system/event_names.h"
#include "core/frame/statement_hook.h"
#include "core/runtime.h"
#include "gui/layer/application/ways_out.h"
#include "gui/layer/flat/main_window.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/menus/key_codes.h"
#include "gui/layer/text/conversion.h"

namespace dv {
namespace {

constexpr TraceBits kTraceSending = mask3(0x800);

void send_key(QWidget* receiver, QEvent::Type type, QKeyCombination key, bool at_once) {
  auto* event = new QKeyEvent(type, key.key(), key.keyboardModifiers());
  if (!at_once) {
    QCoreApplication::postEvent(receiver, event);
    event_timing.events_pending = true;
    return;
  }
  if (kTraceSending.on()) {
    trace("-->QApplication::sendEvent():%d receiver=%p event=%s\n", __LINE__, static_cast<void*>(receiver),
          vgs_eventName(type).c_str());
  }
  QCoreApplication::sendEvent(receiver, event);
  if (kTraceSending.on()) {
    trace("-->QApplication::sendEvent():%d receiver=%p event=%s\n", __LINE__, static_cast<void*>(receiver),
          vgs_eventName(type).c_str());
  }
  delete event;
}

}  // namespace

int DVGUIAddMenu(int parent_id, const char* caption, QFont* font) {
  return dvGuiMainWin ? dvGuiMainWin->addMenu(parent_id, DvGuiFont2String(caption, font), font) : -1;
}

bool DVGUIDelMenu(int id) { return dvGuiMainWin && dvGuiMainWin->deleteMenu(id); }

bool DVGUIDelAllMenues() { return dvGuiMainWin && dvGuiMainWin->deleteAllMenues(); }

bool DVGUISetMenuCaption(int id, const char* caption) {
  return dvGuiMainWin && dvGuiMainWin->setMenuCaption(id, caption);
}

int DVGUIAddMenuItem(int parent_id, const char* caption, MenuItemCallback callback, DVvar* item, QFont* font) {
  if (!dvGuiMainWin) return -1;
  return dvGuiMainWin->addMenuItem(parent_id, DvGuiFont2String(caption, font), callback, font, item);
}

bool DVGUIDelMenuItem(int menu_id, int item_id) {
  return dvGuiMainWin && dvGuiMainWin->deleteMenuItem(menu_id, item_id);
}

bool DVGUIAddMenuSeparator(int menu_id) { return dvGuiMainWin && dvGuiMainWin->addMenuSeparator(menu_id); }

bool DVGUISetMenuItemEnabled(int menu_id, int item_id, int flag) {
  return dvGuiMainWin && dvGuiMainWin->setMenuItemEnabled(menu_id, item_id, flag != 0);
}

bool DVGUISetMenuItemChecked(int menu_id, int item_id, int flag) {
  return dvGuiMainWin && dvGuiMainWin->setMenuItemChecked(menu_id, item_id, flag != 0);
}

bool DVGUISetMenuItemCaption(int menu_id, int item_id, const char* caption) {
  return dvGuiMainWin && dvGuiMainWin->setMenuItemCaption(menu_id, item_id, caption);
}

bool DVGUISetMenuItemAccel(int menu_id, int item_id, int inkey, const char* key_text) {
  if (!dvGuiMainWin) return false;
  if (inkey != 0) return dvGuiMainWin->setMenuItemAccel(menu_id, item_id, inkey);
  return dvGuiMainWin->setMenuItemAccel(menu_id, item_id, QString::fromLatin1(key_text ? key_text : ""));
}

bool DVGUIGetMenuItemAccelString(int menu_id, int item_id, char* buffer, int size) {
  if (!dvGuiMainWin || !buffer || size <= 0) return false;
  const QByteArray text = dvGuiMainWin->getMenuItemAccelString(menu_id, item_id).toLatin1();
  if (text.isEmpty() || text.size() >= size) return false;
  std::memcpy(buffer, text.constData(), static_cast<size_t>(text.size()) + 1);
  return true;
}

void DVGUIExecMenuBar() {
  if (!dvGuiMainWin) return;
  unless_ended(false, [] {
    dvGuiMainWin->execMenuBar();
    return true;
  });
}

void DVGUIMenuBarSetFocus() {
  if (!dvGuiMainWin) return;
  dvGuiMainWin->activateWindow();
  dvGuiMainWin->menuBar()->setFocus();
}

void DVGUIMenuBarClearFocus() {
  if (dvGuiMainWin) dvGuiMainWin->menuBar()->clearFocus();
}

bool DVGUISendAccelKey(int inkey, const char* key_text, int at_once) {
  QWidget* receiver = dvGuiMainWin ? QApplication::focusWidget() : nullptr;
  if (!receiver) return false;
  QKeyCombination key;
  if (inkey != 0) {
    const int old_code = DvGuiMainWindow::_translateDvKey(inkey);
    if (old_code == 0) return false;
    key = toolkit_key(old_code);
  } else {
    const QKeySequence parsed = QKeySequence::fromString(QString::fromLatin1(key_text ? key_text : ""));
    if (parsed.isEmpty()) return false;
    key = parsed[0];
  }
  send_key(receiver, QEvent::KeyPress, key, at_once != 0);
  send_key(receiver, QEvent::KeyRelease, key, at_once != 0);
  return true;
}

int DVGUIStatusBarAddBox(int x, int width, int style1, int style2) {
  return dvGuiMainWin ? dvGuiMainWin->addStatusBox(x, width, style1, style2) : -1;
}

bool DVGUIStatusBarRemoveBox(int box_id) { return dvGuiMainWin && dvGuiMainWin->removeStatusBox(box_id); }

int DVGUIStatusBarBoxText(int box_id, const char* text, QFont* font, int timeout_ms, QColor* foreground,
                          QColor* background) {
  if (!dvGuiMainWin) return 0;
  return dvGuiMainWin->setStatusBoxText(box_id, DvGuiFont2String(text, font), font, timeout_ms, foreground, background);
}

void DVGUIStatusBarSetClock(DVvar* item, int seconds) {
  if (dvGuiMainWin) dvGuiMainWin->startStatusClock(item, seconds);
}

void DVGUIStatusBarStartClock(int seconds) {
  if (dvGuiMainWin) dvGuiMainWin->setStatusClockInterval(seconds);
}

void DVGUIStatusBarStopClock() {
  if (dvGuiMainWin) dvGuiMainWin->stopStatusClock();
}

}  // namespace dv
