// The flat functions of the screens, by window id.
#include <QScrollBar>
#include <string>

#include "core/runtime.h"
#include "gui/layer/flat/callbacks.h"
#include "gui/layer/flat/main_window.h"
#include "gui/layer/main_window/captions.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/text/conversion.h"

namespace dv {
namespace {

constexpr TraceBits kTraceLookup = mask1(0x400);
constexpr TraceBits kTraceFlat = mask1(0x2);
constexpr TraceBits kTraceClose = mask1(0x200) | mask2(0x200);
constexpr TraceBits kTraceAnyMask1 = mask1(~0u);

enum WindowState : int { kNormal = 1, kMinimised = 2, kMaximised = 3 };

int state_of(const QWidget* window) {
  if (window->isMaximized()) return kMaximised;
  return window->isMinimized() ? kMinimised : kNormal;
}

void set_state(QWidget* window, int action) {
  switch (action) {
    case kNormal: return window->showNormal();
    case kMinimised: return window->showMinimized();
    case kMaximised: return window->showMaximized();
  }
}

// A window manager gives a new window the focus; without one the window asks for it, or the menu bar's Alt+letter and
// the shortcuts wait for a click.
void show_with_focus(QWidget* window) {
  window->show();
  window->activateWindow();
}

// Runs `body` on the screen of the id, or answers `failure`.
template <class Body, class Result>
Result on_screen(int window_id, const char* name, Result failure, Body body) {
  DvGuiScreen* screen = getDvGuiScreenPtr(window_id, name);
  return screen ? body(screen) : failure;
}

}  // namespace

DvGuiScreen* getDvGuiScreenPtr(int window_id, const char* name) {
  if (!dvGuiMainWin) return nullptr;
  DvGuiScreen* screen = window_id == 0 ? dvGuiMainWin->currentScreen() : dvGuiMainWin->screen(window_id);
  DV_TRACE(kTraceLookup, "getDvGuiScreenPtr(win=%d, name=%s) scr=%p \n", window_id, name, static_cast<void*>(screen));
  return screen;
}

int DVGUICreateWindow(const char* caption, int mode) {
  DvGuiScreen* screen =
      dvGuiMainWin ? dvGuiMainWin->createScreen(caption, mode == kMdiWindow, mode == kModalWindow) : nullptr;
  if (screen) return screen->winID();
  if (kTraceAnyMask1.on()) qDebug("DVGUICreateWindow() Could not create window %s %s", caption, vgsCallstack());
  return -1;
}

bool DVGUICloseWindow(int window_id) {
  return on_screen(window_id, "DVGUICloseWindow", false, [&](DvGuiScreen* screen) {
    DV_TRACE(kTraceClose, "-> DVGUICloseWindow() deleting=%p id=%d %s\n", static_cast<void*>(screen), window_id,
             vgsCallstack());
    screen->closeScreen();
    return true;
  });
}

bool DVGUIDisplayWindow(int window_id) {
  return on_screen(window_id, "DVGUIDisplayWindow", false, [](DvGuiScreen* screen) {
    if (!dvGuiMainWin->isVisible()) show_with_focus(dvGuiMainWin);
    dvGuiMainWin->showScreen(screen);
    return true;
  });
}

bool DVGUIIconifyWindow(int window_id) {
  return on_screen(window_id, "DVGUIIconifyWindow", false, [](DvGuiScreen* screen) {
    screen->showMinimized();
    return true;
  });
}

bool DVGUIMaximiseWindow(int window_id) {
  return on_screen(window_id, "DVGUIMaximiseWindow", false, [](DvGuiScreen* screen) {
    screen->showMaximized();
    return true;
  });
}

bool DVGUIRestoreWindow(int window_id) {
  DV_TRACE(kTraceFlat, "DVGUIRestoreWindow(%d)\n", window_id);
  return on_screen(window_id, "DVGUIRestoreWindow", false, [](DvGuiScreen* screen) {
    screen->showNormal();
    return true;
  });
}

int DVGUISetGetMaxMin(int window_id, int action) {
  if (!dvGuiMainWin) return 0;
  QWidget* window =
      window_id == 1 ? static_cast<QWidget*>(dvGuiMainWin) : getDvGuiScreenPtr(window_id, "DVGUISetGetMaxMin");
  if (!window) return 0;
  const int before = state_of(window);
  set_state(window, action);
  return before;
}

bool DVGUIFocusWindow(int window_id) {
  return on_screen(window_id, "DVGUIFocusWindow", false,
                   [](DvGuiScreen* screen) { return dvGuiMainWin->setFocusScreen(screen->winID()); });
}

bool DVGUIRaiseWindow(int window_id) {
  return on_screen(window_id, "DVGUIRaiseWindow", false,
                   [](DvGuiScreen* screen) { return dvGuiMainWin->raiseScreen(screen->winID()); });
}

bool DVGUIClearWindowFocus(int window_id) {
  return on_screen(window_id, "DVGUIClearWindowFocus", false,
                   [](DvGuiScreen* screen) { return dvGuiMainWin->focusNextScreen(screen->winID()); });
}

int DVGUIFocusedWindowId() {
  const DvGuiScreen* screen = dvGuiMainWin ? dvGuiMainWin->focusScreen() : nullptr;
  return screen ? screen->winID() : -1;
}

bool DVGUISelectWindow(int window_id) { return dvGuiMainWin && dvGuiMainWin->selectScreen(window_id); }

int DVGUICurrentWindowId() { return dvGuiMainWin ? dvGuiMainWin->currentScreenId() : -1; }

int DVGUIMaxWindowId() { return dvGuiMainWin ? dvGuiMainWin->maxScreenId() : -1; }

bool DVGUISetWindowHScrollBarMode(int window_id, int mode) {
  return on_screen(window_id, "DVGUISetWindowHScrollBarMode", false, [&](DvGuiScreen* screen) {
    screen->setHScrollMode(mode);
    return true;
  });
}

bool DVGUISetWindowVScrollBarMode(int window_id, int mode) {
  return on_screen(window_id, "DVGUISetWindowVScrollBarMode", false, [&](DvGuiScreen* screen) {
    screen->setVScrollMode(mode);
    return true;
  });
}

int DVGUIWindowHScrollBarMode(int window_id) {
  return on_screen(window_id, "DVGUIWindowHScrollBarMode", -1,
                   [](DvGuiScreen* screen) { return screen->hScrollMode(); });
}

int DVGUIWindowVScrollBarMode(int window_id) {
  return on_screen(window_id, "DVGUIWindowVScrollBarMode", -1,
                   [](DvGuiScreen* screen) { return screen->vScrollMode(); });
}

bool DVGUIResizeUserWindow(int window_id, int width, int height) {
  DV_TRACE(kTraceFlat, "DVGUIResizeUserWindow(%d, %d, %d)\n", window_id, width, height);
  return on_screen(window_id, "DVGUIResizeUserWindow", false,
                   [&](DvGuiScreen* screen) { return dvGuiMainWin->resizeScreen(screen, width, height); });
}

bool DVGUIMoveUserWindow(int window_id, int x, int y) {
  DV_TRACE(kTraceFlat, "DVGUIMoveUserWindow(%d, %d, %d)\n", window_id, x, y);
  return on_screen(window_id, "DVGUIMoveUserWindow", false,
                   [&](DvGuiScreen* screen) { return dvGuiMainWin->moveScreen(screen, x, y); });
}

bool DVGUICenterUserWindow(int window_id, int centre) {
  DV_TRACE(kTraceFlat, "DVGUICenterUserWindow(%d, %d)\n", window_id, centre);
  return on_screen(window_id, "DVGUICenterUserWindow", false,
                   [&](DvGuiScreen* screen) { return dvGuiMainWin->centerScreen(screen, centre != 0); });
}

int DVGUIUserWindowX(int window_id) {
  DV_TRACE(kTraceFlat, "DVGUIUserWindowX(%d)\n", window_id);
  return on_screen(window_id, "DVGUIUserWindowX", 0,
                   [](DvGuiScreen* screen) { return dvGuiMainWin->screenPos(screen).x(); });
}

int DVGUIUserWindowY(int window_id) {
  DV_TRACE(kTraceFlat, "DVGUIUserWindowY(%d)\n", window_id);
  return on_screen(window_id, "DVGUIUserWindowY", 0,
                   [](DvGuiScreen* screen) { return dvGuiMainWin->screenPos(screen).y(); });
}

int DVGUIUserWindowWidth(int window_id) {
  DV_TRACE(kTraceFlat, "DVGUIUserWindowWidth(%d)\n", window_id);
  return on_screen(window_id, "DVGUIUserWindowWidth", 0, [](DvGuiScreen* screen) { return screen->width(); });
}

int DVGUIUserWindowHeight(int window_id) {
  DV_TRACE(kTraceFlat, "DVGUIUserWindowHeight(%d)\n", window_id);
  return on_screen(window_id, "DVGUIUserWindowHeight", 0, [](DvGuiScreen* screen) { return screen->height(); });
}

int DVGUIUserWindowContentWidth(int window_id) {
  DV_TRACE(kTraceFlat, "DVGUIUserWindowContentWidth(%d)\n", window_id);
  return on_screen(window_id, "DVGUIUserWindowContentWidth", 0, [](DvGuiScreen* screen) {
    return std::max(screen->contentsSize().width(), screen->viewport()->width()) - 1;
  });
}

int DVGUIUserWindowContentHeight(int window_id) {
  DV_TRACE(kTraceFlat, "DVGUIUserWindowContentHeight(%d)\n", window_id);
  return on_screen(window_id, "DVGUIUserWindowContentHeight", 0, [](DvGuiScreen* screen) {
    return std::max(screen->contentsSize().height(), screen->viewport()->height()) - 1;
  });
}

bool DVGUIUserWindowEnsureVisible(int window_id, int x, int y, int x_margin, int y_margin) {
  return on_screen(window_id, "DVGUIUserWindowEnsureVisible", false, [&](DvGuiScreen* screen) {
    screen->ensureVisible(x, y, x_margin, y_margin);
    return true;
  });
}

const char* DVGUISetUserWindowCaption(int window_id, const char* caption) {
  static std::string after;
  DV_TRACE(kTraceFlat, "DVGUISetUserWindowCaption(%d, %s)\n", window_id, caption ? caption : "(null)");
  DvGuiScreen* screen = getDvGuiScreenPtr(window_id, "DVGUISetUserWindowCaption");
  if (!screen) return "";
  const int id = screen->winID();
  const QFont* font = _bb_gappwindow_winQFont();
  if (caption) dvGuiMainWin->setScreenCaption(id, DvGuiFont2String(caption, font));
  after = DvGuiFontStr2Char(dvGuiMainWin->screenCaption(id), font);
  return after.c_str();
}

bool DVGUISetBackground(int window_id, int red, int green, int blue) {
  return on_screen(window_id, "DVGUISetBackground", false, [&](DvGuiScreen* screen) {
    screen->setBackground(QColor(red, green, blue));
    return true;
  });
}

bool DVGUIGetBackground(int window_id, int* red, int* green, int* blue) {
  return on_screen(window_id, "DVGUIGetBackground", false, [&](DvGuiScreen* screen) {
    const QColor colour = screen->background();
    if (red) *red = colour.red();
    if (green) *green = colour.green();
    if (blue) *blue = colour.blue();
    return true;
  });
}

bool DVGUISetWindowFontS(int window_id, QFont* font) {
  return on_screen(window_id, "DVGUISetWindowFontS", false, [&](DvGuiScreen* screen) {
    if (font) screen->setFont(*font);
    return font != nullptr;
  });
}

void DVGUISetFixHtml(int flag) { DvGuiScreen::setFixHtml(flag != 0); }

bool DVGUISetCursor(int window_id, int blink, int x, int y, int style, int cell_below) {
  return on_screen(window_id, "DVGUISetCursor", false, [&](DvGuiScreen* screen) {
    screen->setTextCursor(blink != 0, x, y, style, cell_below != 0);
    return true;
  });
}

}  // namespace dv
