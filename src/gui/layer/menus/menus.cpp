// The menus of the main window, by id. Each item is an action with one connection of its own, since a menu's signals
// would report it again in every menu above it.
#include <QApplication>
#include <QMenuBar>

#include "core/runtime.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/menus/popup_menu.h"
#include "io/console/status_message.h"

namespace dv {
namespace {

constexpr TraceBits kTraceMenus = mask1(0x800);
constexpr TraceBits kTraceSlots = mask1(0xC800) | mask2(0x200);
constexpr int kEventsBeforeCallback = 3000;

QString latin1(const char* caption) { return QString::fromLatin1(caption ? caption : ""); }

// Whether the action is an entry of the menu or of a menu below it.
bool holds(const QMenu* menu, const QAction* action) {
  for (QAction* entry : menu->actions()) {
    if (entry == action) return true;
    if (entry->menu() && holds(entry->menu(), action)) return true;
  }
  return false;
}

void trace_missing(const char* format, int first, int second = 0) {
  if (kTraceMenus.on()) qDebug(format, first, second);
}

}  // namespace

DvGuiPopupMenu* DvGuiMainWindow::popupMenu(int id, const char* failure) const {
  DvGuiPopupMenu* menu = popupMenus_.value(id).data();
  if (!menu && failure) trace_missing(failure, id);
  return menu;
}

QAction* DvGuiMainWindow::menuEntry(int parentId, int itemId) const {
  const DvGuiPopupMenu* parent = popupMenus_.value(parentId).data();
  QAction* action = entries_.value(itemId).data();
  return parent && action && holds(parent, action) ? action : nullptr;
}

int DvGuiMainWindow::addMenu(int parentId, const QString& caption, QFont* font) {
  if (!hasMenuBar_) return -1;
  DvGuiPopupMenu* parent = nullptr;
  if (parentId != -1 && !(parent = popupMenu(parentId, "DvGuiMainWindow::addMenu(%d,...) Parent ID not found"))) {
    return -1;
  }
  const int id = nextMenuId_;
  auto* menu = new DvGuiPopupMenu(caption, id);
  connect(menu->menuAction(), &QAction::hovered, this, [this, id] { s_menuItemHighlighted(id); });
  menu->installEventFilter(this);
  DV_TRACE(kTraceMenus, "%s DvGuiMainWindow::addMenu(%d,...) installEventFilter this=%p popup=%p\n", vgs_timestr(),
           parentId, static_cast<void*>(this), static_cast<void*>(menu));
  popupMenus_[id] = menu;
  entries_[id] = menu->menuAction();
  menuCallbacks_[id] = {};
  if (parent) {
    DV_TRACE(kTraceMenus, "%s DvGuiMainWindow::addMenu():%d insertMenu parentID=%d this=%p popup=%p parent=%p\n",
             vgs_timestr(), __LINE__, parentId, static_cast<void*>(this), static_cast<void*>(menu),
             static_cast<void*>(parent));
    parent->addMenu(menu);
    if (font) parent->setFont(*font);
  } else {
    DV_TRACE(kTraceMenus, "%s DvGuiMainWindow::addMenu():%d insertItem parentID=%d this=%p popup=%p menu=%p\n",
             vgs_timestr(), __LINE__, parentId, static_cast<void*>(this), static_cast<void*>(menu),
             static_cast<void*>(menuBar()));
    QAction* before = mdiMode_ && screenMenu_ ? screenMenu_->menuAction() : nullptr;
    menuBar()->insertMenu(before, menu);
    if (font) menuBar()->setFont(*font);
  }
  ++nextMenuId_;
  return id;
}

QAction* DvGuiMainWindow::addItemEntry(QMenu* parent, int id, const QString& caption) {
  auto* item = new QAction(caption, parent);
  connect(item, &QAction::triggered, this, [this, id] { s_menuItemActivated(id); });
  connect(item, &QAction::hovered, this, [this, id] { s_menuItemHighlighted(id); });
  parent->addAction(item);
  return item;
}

int DvGuiMainWindow::addMenuItem(int parentId, const QString& caption, MenuItemCallback callBackFn, QFont* font,
                                 DVvar* object) {
  if (!hasMenuBar_) return -1;
  DvGuiPopupMenu* parent = popupMenu(parentId, "DvGuiMainWindow::addMenuItem(%d,...) Parent ID not found");
  if (!parent) return -1;
  const int id = nextMenuId_;
  DV_TRACE(kTraceMenus, "%s DvGuiMainWindow::addMenuItem() this=%p parent=%p menuID=%d name=%s\n", vgs_timestr(),
           static_cast<void*>(this), static_cast<void*>(parent), id, caption.toLocal8Bit().constData());
  menuCallbacks_[id] = {callBackFn, object};
  entries_[id] = addItemEntry(parent, id, caption);
  if (font) parent->setFont(*font);
  ++nextMenuId_;
  return id;
}

bool DvGuiMainWindow::addMenuSeparator(int parentId) {
  if (!hasMenuBar_) return false;
  DvGuiPopupMenu* parent = popupMenu(parentId, "DvGuiMainWindow::addMenuSeparator(%d): Parent ID not found");
  if (parent) parent->addSeparator();
  return parent != nullptr;
}

// The menu leaves its containers at once and is deleted by the pump, since a callback that runs inside one of its
// entries may be what drops it.
void DvGuiMainWindow::dropMenu(DvGuiPopupMenu* menu) {
  menu->disconnect(this);
  menu->menuAction()->disconnect(this);
  menu->removeEventFilter(this);
  for (QAction* entry : menu->actions()) {
    menu->removeAction(entry);
    if (entry->parent() == menu) entry->deleteLater();
  }
  for (QObject* container : menu->menuAction()->associatedObjects()) {
    if (auto* widget = qobject_cast<QWidget*>(container)) widget->removeAction(menu->menuAction());
  }
  menu->deleteLater();
}

bool DvGuiMainWindow::deleteMenu(int id) {
  if (!hasMenuBar_) return false;
  DvGuiPopupMenu* menu = popupMenu(id, "DvGuiMainWindow::deleteMenu(%d) ID not found");
  if (!menu) return false;
  DV_TRACE(kTraceMenus, "%s DvGuiMainWindow::deleteMenu() disconnect & removeEventFilter id=%d this=%p menu=%p\n",
           vgs_timestr(), id, static_cast<void*>(this), static_cast<void*>(menu));
  dropMenu(menu);
  popupMenus_.remove(id);
  return true;
}

bool DvGuiMainWindow::deleteAllMenues() {
  if (kTraceMenus.on()) {
    trace("%s DvGuiMainWindow::deleteAllMenues() remaining screens:\n", vgs_timestr());
    for (DvGuiScreen* live : liveScreens()) {
      trace("                               this=%p screen=%p\n", static_cast<void*>(this), static_cast<void*>(live));
    }
  }
  for (const QPointer<DvGuiPopupMenu>& menu : std::as_const(popupMenus_)) {
    if (!menu) continue;
    DV_TRACE(kTraceMenus, "%s DvGuiMainWindow::deleteAllMenues() disconnect & removeEventFilter this=%p menu=%p\n",
             vgs_timestr(), static_cast<void*>(this), static_cast<void*>(menu.data()));
    dropMenu(menu);
  }
  popupMenus_.clear();
  nextMenuId_ = 0;
  delScreenMenu();
  return true;
}

bool DvGuiMainWindow::setMenuCaption(int id, const char* caption) {
  if (!hasMenuBar_) return false;
  DvGuiPopupMenu* menu = popupMenu(id, "DvGuiMainWindow::setMenuCaption(%d,...) ID not found");
  if (menu) menu->menuAction()->setText(latin1(caption));
  return menu != nullptr;
}

bool DvGuiMainWindow::deleteMenuItem(int parentId, int itemId) {
  if (!hasMenuBar_) return false;
  DvGuiPopupMenu* parent = popupMenu(parentId, "DvGuiMainWindow::deleteMenuItem(%d,...) Parent ID not found");
  if (!parent) return false;
  DV_TRACE(kTraceMenus, "%s DvGuiMainWindow::deleteMenuItem() this=%p parent=%p menuID=%d\n", vgs_timestr(),
           static_cast<void*>(this), static_cast<void*>(parent), itemId);
  QAction* action = entries_.value(itemId).data();
  if (!action || !parent->actions().contains(action)) return true;
  parent->removeAction(action);
  if (action->parent() == parent) action->deleteLater();
  return true;
}

bool DvGuiMainWindow::setMenuItemCaption(int parentId, int itemId, const char* caption) {
  if (!hasMenuBar_) return false;
  if (!popupMenu(parentId, nullptr)) {
    trace_missing("DvGuiMainWindow::setMenuItemCaption(%d,%d,..) Parent ID not found", parentId, itemId);
    return false;
  }
  if (QAction* action = menuEntry(parentId, itemId)) action->setText(latin1(caption));
  return true;
}

bool DvGuiMainWindow::setMenuItemChecked(int parentId, int itemId, bool check) {
  if (!hasMenuBar_) return false;
  if (!popupMenu(parentId, nullptr)) {
    trace_missing("DvGuiMainWindow::setMenuItemChecked(%d,%d...) Parent ID not found", parentId, itemId);
    return false;
  }
  if (QAction* action = menuEntry(parentId, itemId)) {
    action->setCheckable(true);
    action->setChecked(check);
  }
  return true;
}

bool DvGuiMainWindow::setMenuItemEnabled(int parentId, int itemId, bool enable) {
  if (!hasMenuBar_) return false;
  if (!popupMenu(parentId, nullptr)) {
    trace_missing("DvGuiMainWindow::setMenuItemEnabled(%d,%d,...) Parent ID not found", parentId, itemId);
    return false;
  }
  if (QAction* action = menuEntry(parentId, itemId)) action->setEnabled(enable);
  return true;
}

void DvGuiMainWindow::addScreenMenu() {
  if (!hasMenuBar_ || screenMenu_) return;
  screenMenu_ = new QMenu(tr("&Window"));
  menuBar()->addMenu(screenMenu_);
  connect(screenMenu_, &QMenu::aboutToShow, this, &DvGuiMainWindow::setupScreenMenu);
  DV_TRACE(kTraceMenus, "%s DvGuiMainWindow::addScreenMenu() this=%p menu=%p scrID=%p\n", vgs_timestr(),
           static_cast<void*>(this), static_cast<void*>(screenMenu_.data()),
           static_cast<void*>(screenMenu_->menuAction()));
}

void DvGuiMainWindow::delScreenMenu() {
  if (!screenMenu_) return;
  DV_TRACE(kTraceMenus, "%s DvGuiMainWindow::delScreenMenu() this=%p screen=%p scrID=%p\n", vgs_timestr(),
           static_cast<void*>(this), static_cast<void*>(screenMenu_.data()),
           static_cast<void*>(screenMenu_->menuAction()));
  screenMenu_->disconnect(this);
  screenMenu_->clear();
  menuBar()->removeAction(screenMenu_->menuAction());
  screenMenu_->deleteLater();
  screenMenu_ = nullptr;
}

void DvGuiMainWindow::s_menuItemActivated(int id) {
  DV_TRACE(kTraceSlots, "DvGuiMainWindow::s_menuItemActivated() winID=%d executed=%d \n", id, menuBarExec_);
  if (menuBarExec_) doneMenuBarExec();
  const DvGuiMenuCallbackStruct record = menuCallbacks_.value(id);
  if (!record.callBackFn) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents, kEventsBeforeCallback);
  record.callBackFn(id, record.callBackObj, 1);
}

void DvGuiMainWindow::s_menuItemHighlighted(int id) {
  DV_TRACE(kTraceSlots, "DvGuiMainWindow::s_menuItemHighlighted() winID=%d executed=%d \n", id, menuBarExec_);
  vgsStatBarMsg("");
  const DvGuiMenuCallbackStruct record = menuCallbacks_.value(id);
  if (record.callBackFn) record.callBackFn(id, record.callBackObj, 0);
}

}  // namespace dv
