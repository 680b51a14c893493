// The main window, its menus and status bar, the screens by window id and the widgets on them, as plain functions.
// Every function fails by its answer (false, 0, -1 or null) and never raises an error; all of them fail while there is
// no main window. Window id 0 is the current screen.
#pragma once

#include <string>
#include <utility>

class QColor;
class QFont;

namespace dv {

struct DVvar;
struct DvGuiFontStru;

// A widget crosses the interface as a number that a table maps to the widget for as long as it lives; 0 is none.
using WidgetHandle = long;

// The callbacks that the GUI classes hand to the layer.
using ApplicationCallback = int (*)(DVvar* object, int event, int window_id, const char* origin);
using MenuItemCallback = int (*)(int id, DVvar* item, int activated);
using MenuCallback = void (*)(int id, DVvar* object);
using ToolCallback = void (*)(int button_id);

// The record from which the main window is built. Flags count only when exactly 1.
struct DvGuiAppWinParam {
  const char* caption = nullptr;
  unsigned char mdi = 0;
  unsigned char menuBar = 0;
  unsigned char toolBar = 0;
  unsigned char statusBar = 0;
  unsigned char reservedFlag = 0;
  int vScrollBarMode = 0;  // RecordScrollMode, for the first screen; its creator applies it
  int hScrollBarMode = 0;
  int minWidth = 0, minHeight = 0;  // used when minWidth is not 0
  int maxWidth = 0, maxHeight = 0;  // used when maxWidth is not 0
  DvGuiFontStru* appFont = nullptr;
  DvGuiFontStru* screenFont = nullptr;
  MenuCallback menuCallBack = nullptr;
  ToolCallback toolCallBack = nullptr;
};

// The record orders scroll-bar modes as the toolkit does; the screen functions as FlatScrollMode.
enum RecordScrollMode : int { kRecordScrollAuto = 0, kRecordScrollOff = 1, kRecordScrollOn = 2 };
enum FlatScrollMode : int { kFlatScrollAuto = 0, kFlatScrollOn = 1, kFlatScrollOff = 2 };
int flat_scroll_mode(int record_mode);

// The main window and the application. DVGUIappWinCreate answers true when the window was made.
bool DVGUIappWinCreate(const DvGuiAppWinParam* record);
void DVGUISetApplicCallback(ApplicationCallback callback, DVvar* object);
const char* DVGUIApplicWindowCaption(const char* caption);  // the caption before; a non-empty one replaces it
void DVGUISetApplicWindowFont(QFont* font);
int DVGUIDesktopDpi(int direction);  // 2 vertical, else horizontal
int DVGUIDesktopSizeMm(int which);   // 1 the width, else the height; 0 without a screen
void DVGUIMoveApplicWindow(int x, int y);
void DVGUIResizeApplicWindow(int width, int height, int mode);  // mode 0 the window, 1 its central widget
void DVGUIHideApplicWindow();
std::pair<int, int> DVGUIApplicWindowSize(int mode);  // 1 window, 2 central widget, 3 position, 9 desktop
int DVGUIApplicWindowGeometry(int code);
int DVGUIApplicStyle(int style);
const char* DVGUIGetApplicWindowBgColor(int* red, int* green, int* blue);
void DVGUISetMinAppSize(int width, int height);
void DVGUISetMaxAppSize(int width, int height);

// Menus, by the ids that the main window hands out; parent -1 is the menu bar.
int DVGUIAddMenu(int parent_id, const char* caption, QFont* font);
bool DVGUIDelMenu(int id);
bool DVGUIDelAllMenues();
bool DVGUISetMenuCaption(int id, const char* caption);
int DVGUIAddMenuItem(int parent_id, const char* caption, MenuItemCallback callback, DVvar* item, QFont* font);
bool DVGUIDelMenuItem(int menu_id, int item_id);
bool DVGUIAddMenuSeparator(int menu_id);
bool DVGUISetMenuItemEnabled(int menu_id, int item_id, int flag);
int DVGUIMenuItemEnabled(int menu_id, int item_id);  // 1 or 0; -1 for an unknown entry
// Highlights the entry of a pull-down, as the keyboard would.
bool DVGUISetMenuItemCurrent(int menu_id, int item_id);
// Opens a pull-down below its entry in the bar, or in its parent's open pull-down, and returns at once.
bool DVGUIShowMenu(int id);
bool DVGUISetMenuItemChecked(int menu_id, int item_id, int flag);
bool DVGUISetMenuItemCaption(int menu_id, int item_id, const char* caption);
bool DVGUISetMenuItemAccel(int menu_id, int item_id, int inkey, const char* key_text);
// Copies the accelerator's text, with a terminating zero, into a buffer of `size` bytes; false when there is none or it
// does not fit.
bool DVGUIGetMenuItemAccelString(int menu_id, int item_id, char* buffer, int size);
void DVGUIExecMenuBar();
void DVGUIMenuBarSetFocus();
void DVGUIMenuBarClearFocus();
bool DVGUISendAccelKey(int inkey, const char* key_text, int at_once);

// The status bar. A box is a text at a pixel position; its id is never used again.
int DVGUIStatusBarAddBox(int x, int width, int style1, int style2);
bool DVGUIStatusBarRemoveBox(int box_id);
int DVGUIStatusBarBoxText(int box_id, const char* text, QFont* font, int timeout_ms, QColor* foreground,
                          QColor* background);
void DVGUIStatusBarSetClock(DVvar* item, int seconds);
void DVGUIStatusBarStartClock(int seconds);
void DVGUIStatusBarStopClock();

// Screens by window id. Modes of DVGUICreateWindow: 0 an MDI child, 1 a window of its own, 2 a modal one.
enum WindowMode : int { kMdiWindow = 0, kTopLevelWindow = 1, kModalWindow = 2 };
int DVGUICreateWindow(const char* caption, int mode);
bool DVGUICloseWindow(int window_id);
bool DVGUIDisplayWindow(int window_id);
bool DVGUIIconifyWindow(int window_id);
bool DVGUIMaximiseWindow(int window_id);
bool DVGUIRestoreWindow(int window_id);
int DVGUISetGetMaxMin(int window_id, int action);  // 1 normal, 2 minimised, 3 maximised; id 1 is the main window
bool DVGUIFocusWindow(int window_id);
bool DVGUIRaiseWindow(int window_id);
bool DVGUIClearWindowFocus(int window_id);
int DVGUIFocusedWindowId();
bool DVGUISelectWindow(int window_id);
int DVGUICurrentWindowId();
int DVGUIMaxWindowId();
bool DVGUISetWindowHScrollBarMode(int window_id, int mode);  // FlatScrollMode
bool DVGUISetWindowVScrollBarMode(int window_id, int mode);
int DVGUIWindowHScrollBarMode(int window_id);
int DVGUIWindowVScrollBarMode(int window_id);
bool DVGUIResizeUserWindow(int window_id, int width, int height);
bool DVGUIMoveUserWindow(int window_id, int x, int y);
bool DVGUICenterUserWindow(int window_id, int centre);
int DVGUIUserWindowX(int window_id);
int DVGUIUserWindowY(int window_id);
int DVGUIUserWindowWidth(int window_id);
int DVGUIUserWindowHeight(int window_id);
int DVGUIUserWindowContentWidth(int window_id);
int DVGUIUserWindowContentHeight(int window_id);
bool DVGUIUserWindowEnsureVisible(int window_id, int x, int y, int x_margin, int y_margin);
const char* DVGUISetUserWindowCaption(int window_id, const char* caption);  // the caption after the call
bool DVGUISetBackground(int window_id, int red, int green, int blue);
bool DVGUIGetBackground(int window_id, int* red, int* green, int* blue);
bool DVGUISetWindowFontS(int window_id, QFont* font);
void DVGUISetFixHtml(int flag);
bool DVGUISetCursor(int window_id, int blink, int x, int y, int style, int cell_below);

// Widgets on a screen, by handle. The types that DVGUICreateWidget makes are WidgetType's 0, 1 and 3; it answers 0 for
// the others until they exist.
enum WidgetType : int {
  kPushButton = 0,
  kLabel = 1,
  kGetField = 2,
  kCheckBox = 3,
  kListBox = 4,
  kBrowseGrid = 5,
  kComboBox = 6,
};
struct CoordArea {
  int x, y, width, height;
};
WidgetHandle DVGUICreateWidget(long type, int window_id, const char* text, int x, int y, int width, int height,
                               int enabled, QFont* font, const char* tool_tip);
WidgetHandle DVGUICreateLabel(int window_id, const char* text, int x, int y, int width, int height, QFont* font);
bool DVGUISetLabelBuddy(WidgetHandle label, WidgetHandle buddy);
bool DVGUIDeleteWidget(WidgetHandle widget);
bool DVGUIMoveWidget(int, WidgetHandle widget, int x, int y);
bool DVGUIResizeWidget(int, WidgetHandle widget, int width, int height);
bool DVGUIGetWidgetCoordArea(int, WidgetHandle widget, CoordArea* area);

// The push button's callback gets its xBase object, PushButtonEvent and the button's handle.
enum PushButtonEvent : int { kButtonPressed = 1, kButtonReleased = 2, kButtonClicked = 3 };
using PushButtonCallback = int (*)(DVvar* control, int event, WidgetHandle button);
bool DVGUIPushButtonSetCallback(WidgetHandle button, PushButtonCallback callback, DVvar* control);

}  // namespace dv
