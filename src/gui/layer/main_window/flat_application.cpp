// The flat functions of the main window and the application.
#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <cmath>
#include <cstdio>
#include <string>

#include "builtins/settings/hooks.h"
#include "core/runtime.h"
#include "gui/layer/flat/application.h"
#include "gui/layer/flat/callbacks.h"
#include "gui/layer/flat/main_window.h"
#include "gui/layer/input/key_table.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/text/conversion.h"
#include "platform/signals.h"

namespace dv {
namespace {

constexpr TraceBits kTraceFlat = mask1(0x2);
constexpr int kFirstEventsMs = 3000;

enum Style : int { kMotifStyle = 1, kCdeStyle = 2, kWindowsStyle = 3, kOtherStyle = 2 };

// The old toolkit's Motif and CDE styles are gone; both are Fusion now, and read back as Motif.
int asked_style = 0;

void load_gui_keys(const std::string& path) { DVQinkeyDefTransl(path.c_str()); }

}  // namespace

int flat_scroll_mode(int record_mode) {
  switch (record_mode) {
    case kRecordScrollOff: return kFlatScrollOff;
    case kRecordScrollOn: return kFlatScrollOn;
    default: return kFlatScrollAuto;
  }
}

bool DVGUIappWinCreate(const DvGuiAppWinParam* record) {
  if (!qApp || !record || dvGuiMainWin) return false;
  DVQinkeyDefTransl(nullptr);
  setting_hooks.load_gui_keys = load_gui_keys;
  // The program decides when it ends; the toolkit's quit would also end every later dialog at once.
  QApplication::setQuitOnLastWindowClosed(false);
  {
    const platform::SignalsStayOnThisThread signals_here;  // its menu bar starts the thread of the session bus
    dvGuiMainWin = new DvGuiMainWindow(record);
  }
  DV_TRACE(kTraceFlat, "DVGUIappWinCreate() = %p handle=%lld\n", static_cast<void*>(dvGuiMainWin.data()),
           static_cast<long long>(dvGuiMainWin->winId()));
  dvGuiMainWin->hide();
  DVGUIapplicProcessEvents(kFirstEventsMs);
  return true;
}

void DVGUISetApplicCallback(ApplicationCallback callback, DVvar* object) {
  if (dvGuiMainWin) dvGuiMainWin->setApplicationCallback(callback, object);
}

const char* DVGUIApplicWindowCaption(const char* caption) {
  static std::string before;
  if (!dvGuiMainWin) return "";
  QFont* font = _bb_gappwindow_winQFont();
  before = DvGuiFontStr2Char(dvGuiMainWin->applicationCaption(), font);
  if (caption && *caption) {
    if (font) {
      dvGuiMainWin->setFont(*font);
      if (DvGuiScreen* central = dvGuiMainWin->centralScreen()) central->setFont(*font);
    }
    dvGuiMainWin->setApplicationCaption(DvGuiFont2String(caption, font));
  }
  return before.c_str();
}

void DVGUISetApplicWindowFont(QFont* font) {
  if (!dvGuiMainWin || !font) return;
  dvGuiMainWin->setScreenFont(*font);
  dvGuiMainWin->setFont(*font);
  QApplication::setFont(*font);
}

int DVGUIDesktopDpi(int direction) { return dvGuiMainWin ? dvGuiMainWin->dpi(direction) : 0; }

int DVGUIDesktopSizeMm(int which) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 0;
  const QSizeF size = screen->physicalSize();
  return static_cast<int>(std::lround(which == 1 ? size.width() : size.height()));
}

void DVGUIMoveApplicWindow(int x, int y) {
  DV_TRACE(kTraceFlat, "DVGUIMoveApplicWindow(%d, %d)\n", x, y);
  if (dvGuiMainWin) dvGuiMainWin->move(x, y);
}

void DVGUIResizeApplicWindow(int width, int height, int mode) {
  DV_TRACE(kTraceFlat, "DVGUIResizeApplicWindow(%d, %d, %d)\n", width, height, mode);
  if (dvGuiMainWin) dvGuiMainWin->resize(width, height, mode);
}

void DVGUIHideApplicWindow() {
  if (dvGuiMainWin) dvGuiMainWin->hide();
}

std::pair<int, int> DVGUIApplicWindowSize(int mode) {
  if (!dvGuiMainWin) return {0, 0};
  const QSize size = dvGuiMainWin->size(mode);
  return {size.width(), size.height()};
}

int DVGUIApplicWindowGeometry(int code) { return dvGuiMainWin ? dvGuiMainWin->geometryValue(code) : -1; }

int DVGUIApplicStyle(int style) {
  if (!qApp) return kOtherStyle;
  if (style == kMotifStyle || style == kCdeStyle) {
    if (QStyle* fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
    asked_style = style;
  } else if (style == kWindowsStyle) {
    if (QStyle* windows = QStyleFactory::create("Windows")) QApplication::setStyle(windows);
    asked_style = style;
  }
  const QString name = QApplication::style()->name();
  if (name.compare("windows", Qt::CaseInsensitive) == 0) return kWindowsStyle;
  const bool fusion_as_motif = asked_style == kMotifStyle || asked_style == kCdeStyle;
  return fusion_as_motif && name.compare("fusion", Qt::CaseInsensitive) == 0 ? kMotifStyle : kOtherStyle;
}

const char* DVGUIGetApplicWindowBgColor(int* red, int* green, int* blue) {
  static char text[8];
  if (!dvGuiMainWin) return "";
  const QColor colour = dvGuiMainWin->palette().color(QPalette::Window);
  if (red) *red = colour.red();
  if (green) *green = colour.green();
  if (blue) *blue = colour.blue();
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red(), colour.green(), colour.blue());
  DV_TRACE(kTraceFlat, "DVGUIGetApplicWindowBgColor() background r=%d g=%d b=%d = %s\n", colour.red(), colour.green(),
           colour.blue(), text);
  return text;
}

void DVGUISetMinAppSize(int width, int height) {
  DV_TRACE(kTraceFlat, "DVGUISetMinAppSize(%d, %d)\n", width, height);
  if (dvGuiMainWin) dvGuiMainWin->setMinAppSize(QSize(width, height));
}

void DVGUISetMaxAppSize(int width, int height) {
  DV_TRACE(kTraceFlat, "DVGUISetMaxAppSize(%d, %d)\n", width, height);
  if (dvGuiMainWin) dvGuiMainWin->setMaximumSize(width, height);
}

}  // namespace dv
