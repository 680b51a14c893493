// The one main window of a GUI program: menu bar, tool bar, status bar and the screens, by window id. In SDI mode one
// screen is the central widget and further screens are windows of their own; in MDI mode the central widget is the MDI
// area and screens are its children. Closed screens give their id up at once and are deleted later, by the pump.
#pragma once

#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QSize>
#include <vector>

#include "gui/layer/flat/main_window.h"
#include "gui/layer/main_window/user_window.h"
#include "gui/layer/menus/popup_menu.h"
#include "gui/layer/screen/screen.h"

class QAction;
class QButtonGroup;
class QTimer;
class QToolBar;

namespace dv {

class DvGuiStatusBar;
class DvGuiStatusClock;

class DvGuiMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit DvGuiMainWindow(const DvGuiAppWinParam* record);
  ~DvGuiMainWindow() override;

  // Screens.
  DvGuiScreen* createScreen(const char* caption, bool mdi, bool modal);
  int nextScreenId() const;
  int maxScreenId() const;
  DvGuiScreen* screen(int id) const;
  DvGuiScreen* currentScreen() const { return curScreen_; }
  int currentScreenId() const { return curScreenId_; }
  bool selectScreen(int id);
  int selectNextScreen();
  void releaseScreen(QWidget* screen);
  int tryDeleteClossedScreens();
  DvGuiScreen* focusScreen() const;
  bool setFocusScreen(int id);
  bool raiseScreen(int id);
  bool focusNextScreen(int id);
  void setScreenCaption(int id, const QString& caption);
  QString screenCaption(int id) const;
  std::vector<DvGuiScreen*> liveScreens() const;

  // Placement.
  void showScreen(DvGuiScreen* screen);
  bool moveScreen(DvGuiScreen* screen, int x, int y);
  bool resizeScreen(DvGuiScreen* screen, int width, int height);
  QPoint screenPos(DvGuiScreen* screen) const;
  bool centerScreen(DvGuiScreen* screen, bool centre);
  DvGuiUserWindow* userWindow() const { return userWindow_; }

  // Menus.
  int addMenu(int parentId, const QString& caption, QFont* font);
  bool deleteMenu(int id);
  bool deleteAllMenues();
  bool setMenuCaption(int id, const char* caption);
  int addMenuItem(int parentId, const QString& caption, MenuItemCallback callBackFn, QFont* font, DVvar* object);
  bool addMenuSeparator(int parentId);
  bool deleteMenuItem(int parentId, int itemId);
  bool setMenuItemCaption(int parentId, int itemId, const char* caption);
  bool setMenuItemChecked(int parentId, int itemId, bool check);
  bool setMenuItemEnabled(int parentId, int itemId, bool enable);
  int menuItemEnabled(int parentId, int itemId) const;  // 1 or 0; -1 for an unknown entry
  bool setMenuItemCurrent(int parentId, int itemId);
  bool openMenu(int id);
  void addScreenMenu();
  void delScreenMenu();
  QMenu* screenMenu() const { return screenMenu_; }

  // Accelerators and the keyboard selection of the menu bar.
  bool setMenuItemAccel(int parentId, int itemId, int inkey);
  bool setMenuItemAccel(int parentId, int itemId, const QString& keyText);
  QString getMenuItemAccelString(int parentId, int itemId);
  static int _translateDvKey(int inkey);
  void execMenuBar();
  void doneMenuBarExec();
  bool menuBarExecuting() const { return menuBarExec_; }

  // Events, close and geometry.
  void setApplicationCallback(ApplicationCallback callback, DVvar* object);
  int invokeCallBackFn(QEvent* e, QObject* source, const char* origin);
  void resize(int w, int h, int mode);
  QSize size(int mode) const;
  int geometryValue(int code) const;
  void setMinAppSize(QSize minimum) { minSize_ = minimum; }
  DvGuiScreen* activeScreen() const;
  DvGuiScreen* centralScreen() const { return centralScreen_; }
  int textWidth(QFont* font, const QString& text) const;
  QFont screenFont() const { return screenFont_; }
  void setScreenFont(const QFont& font) { screenFont_ = font; }

  // The status bar.
  int addStatusBox(int x, int width, int style1, int style2);
  bool removeStatusBox(int id);
  bool setStatusBoxText(int id, const QString& text, QFont* font, int timeout, QColor* foreground, QColor* background);
  void startStatusClock(DVvar* item, int seconds);
  void setStatusClockInterval(int seconds);
  void stopStatusClock();

  // The bars, the MDI area's context menu and the mouse trap.
  int execWorkspaceContextMenu();
  void startMouseTrapApp();
  void stopMouseTrapApp();
  bool mouseTrap() const { return mouseTrap_; }
  int appMouseX() const;
  int appMouseY() const;
  int dpi(int direction);
  void setApplicationCaption(const QString& caption);
  QString applicationCaption() const;

 public slots:
  void adjustMaxSizeToCentralWidget(QSize hint);
  void processTimerSlot();

 protected slots:
  void resize(int w, int h);
  void showTool();
  void showMenu();
  void showStatus();
  void setupScreenMenu();
  void toolButtonClicked(int id);
  void screenMenuItemSelected(int id);
  void s_menuItemActivated(int id);
  void s_menuItemHighlighted(int id);

 protected:
  bool eventFilter(QObject* source, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  struct DvGuiMenuCallbackStruct {
    MenuItemCallback callBackFn = nullptr;
    DVvar* callBackObj = nullptr;
  };

  void buildStatusBar();
  void buildToolBar();
  void keepMenuBarHeight();
  void buildMdiArea();
  void buildCentralScreen();
  QWidget* captionHolder(int id) const;
  DvGuiPopupMenu* popupMenu(int id, const char* failure) const;
  QAction* entry(int id, QMenu* within) const;
  QAction* menuEntry(int parentId, int itemId) const;
  void dropMenu(DvGuiPopupMenu* menu);
  QAction* addItemEntry(QMenu* parent, int id, const QString& caption);
  void menuEventSeen(QEvent* e);
  void menuBarEventSeen(QEvent* e);

  QPointer<DvGuiUserWindow> userWindow_;
  QPointer<DvGuiScreen> centralScreen_;
  QFont screenFont_;
  DVvar* callBackObj_ = nullptr;
  ApplicationCallback gAppWindow_CallBackFn = nullptr;
  bool mouseTrap_ = false;
  QPoint mousePos_;
  QSize maxSize_{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  QSize minSize_{0, 0};
  QSize pendingCentralSize_;
  QTimer* processTimer_ = nullptr;
  int processTime_ = 3000;
  int nextMenuId_ = 0;
  bool menuBarExec_ = false;
  int openPopups_ = 0;
  // Closed screens in the order of their closing; a screen that is gone already leaves an empty pointer.
  QList<QPointer<DvGuiScreen>> closedScreens_;
  QMap<int, QPointer<DvGuiScreen>> screens_;
  QPointer<DvGuiScreen> curScreen_;
  int curScreenId_ = -1;
  QToolBar* toolBar_ = nullptr;
  QPointer<QMenu> screenMenu_;
  QButtonGroup* toolButtons_ = nullptr;
  QMap<int, QPointer<DvGuiPopupMenu>> popupMenus_;
  // Every menu and item by id: a menu's entry in its container, or an item's own.
  QMap<int, QPointer<QAction>> entries_;
  MenuCallback menuCallBackFn_ = nullptr;
  ToolCallback toolCallBackFn_ = nullptr;
  DvGuiStatusBar* statusBar_ = nullptr;
  DvGuiStatusClock* statusClock_ = nullptr;
  QMap<int, DvGuiMenuCallbackStruct> menuCallbacks_;
  bool mdiMode_ = false;
  bool hasStatusBar_ = false;
  bool hasMenuBar_ = false;
  bool hasToolBar_ = false;
};

// The main window, once DVGUIappWinCreate has made it.
inline QPointer<DvGuiMainWindow> dvGuiMainWin;

// The screen of a window id (0: the current one); null for an unknown id or without a main window.
DvGuiScreen* getDvGuiScreenPtr(int window_id, const char* name);

}  // namespace dv
