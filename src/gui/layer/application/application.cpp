// The one application object and the pump. The toolkit changes the process's locale when it starts and ends nested
// loops when it is told to exit, so neither is left to it: numbers go back to "C" at once, and leaving is our own flag.
#include "gui/layer/flat/application.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScreen>
#include <clocale>
#include <cstdlib>
#include <vector>

#include "core/frame/statement_hook.h"
#include "core/runtime.h"
#include "core/startup/program.h"
#include "core/status.h"
#include "gui/layer/application/ways_out.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/x11/xlib.h"
#include "platform/signals.h"

namespace dv {
namespace {

constexpr TraceBits kTracePump = mask1(0xC008);
constexpr TraceBits kTracePumpDetail = mask1(0xC008) | mask2(0x1000);
constexpr TraceBits kTracePumpSteps = mask2(0x1000);
constexpr TraceBits kTraceMenuPump = mask1(0x0002) | mask2(0x0200);
constexpr TraceBits kTracePosting = mask3(0x200000);
constexpr int kLongestPumpMs = 3000;
constexpr int kFirstUserEvent = 1000;

int pump_nesting = 0;
int one_event_nesting = 0;
bool menu_pump_busy = false;
bool exiting = false;

// The toolkit keeps a reference to the count and the vector for as long as the application lives.
int toolkit_argc = 0;
std::vector<char*> toolkit_argv;

bool pump_refused(int ms) {
  if (_BlockProcessEvents != 0) {
    DV_TRACE(kTracePump, "%s DVGUIapplicProcessEvents(%d) _BlockProcessEvents=%d\n", vgs_timestr(), ms,
             _BlockProcessEvents);
    return true;
  }
  if (vgsRuntimeStatus._GlobAppInit == kNoIoMode || !qApp) {
    DV_TRACE(kTracePump, "%s DVGUIapplicProcessEvents(%d) _GlobAppInit=%d\n", vgs_timestr(), ms,
             vgsRuntimeStatus._GlobAppInit);
    return true;
  }
  return false;
}

// "#" marks a timed pump in the trace of pumps.
void mark_pump() {
  if ((DvDebugMask & 0x1000) && (DvDebugMask & 0x0002)) trace("#");
}

void process_for(int ms) {
  if (!exiting) QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void process_one() {
  if (exiting) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool running_here() { return vgsRuntimeStatus._GlobAppInit != kNoIoMode && qApp && _BlockProcessEvents == 0; }

const char* platform_named(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) == "-platform") return argv[i + 1];
  }
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  return chosen ? chosen : "";
}

std::string display_problem(std::string_view platform) {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x_display = std::getenv("DISPLAY");
  if (platform.starts_with("wayland")) return wayland && *wayland ? "" : "WAYLAND_DISPLAY is not set";
  if (!platform.empty() && !platform.starts_with("xcb")) return "";
  if (platform.empty() && wayland && *wayland) return "";
  if (!x_display || !*x_display) return "no display: DISPLAY is not set";
  if (!x11::display_held()) return format("cannot open the display \"%s\"", x_display);
  return "";
}

}  // namespace

std::string DVGUIapplicDisplayProblem() {
  std::vector<char*> none;
  return display_problem(platform_named(0, none.data()));
}

int DVGUIapplicCreate(int argc, char** argv) {
  if (vgsRuntimeStatus._GlobAppInit != kNoIoMode || qApp) return 0;
  if (!display_problem(platform_named(argc, argv)).empty()) return 0;
  toolkit_argc = argc;
  toolkit_argv.assign(argv, argv + argc);
  toolkit_argv.push_back(nullptr);
  {
    const platform::SignalsStayOnThisThread signals_here;  // the toolkit starts the thread that reads its events
    new QApplication(toolkit_argc, toolkit_argv.data());
  }
  std::setlocale(LC_NUMERIC, "C");
  if (!qApp) return 0;
  vgsRuntimeStatus._GlobAppInit = kGuiMode;
  watch_ways_out();
  if (argc > 0 && toolkit_argc > 0) run_info.arguments.assign(toolkit_argv.data(), toolkit_argv.data() + toolkit_argc);
  return 1;
}

void DVGUIapplicExit(int) {
  if (vgsRuntimeStatus._GlobAppInit != kNoIoMode && qApp) exiting = true;
}

bool DVGUIapplicExiting() { return exiting; }

void DVGUIapplicBeep() {
  if (qApp) QApplication::beep();
}

int DVGUIapplicDesktopHeight() {
  const QScreen* screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
  return screen ? screen->geometry().height() : 0;
}

int DVGUIapplicDesktopWidth() {
  const QScreen* screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
  return screen ? screen->geometry().width() : 0;
}

void DVGUIapplicProcessEvents(int ms) {
  if (pump_refused(ms)) return;
  ++pump_nesting;
  const ScopeExit lower([] { --pump_nesting; });
  const int window = DVGUICurrentWindowId();
  DV_TRACE(kTracePumpDetail, "%s DVGUIapplicProcessEvents(%d)/%d winID=%d recurs=%d\n", vgs_timestr(), ms, __LINE__,
           window, pump_nesting);
  const int deleted = dvGuiMainWin ? dvGuiMainWin->tryDeleteClossedScreens() : 0;
  if (deleted > 0) {
    DV_TRACE(kTracePumpSteps, "%s DVGUIapplicProcessEvents(%d)/%d winID=%d recurs=%d deleted=%d\n", vgs_timestr(), ms,
             __LINE__, window, pump_nesting, deleted);
  }
  if (ms < 0) {
    process_one();
    DV_TRACE(kTracePumpSteps, "%s DVGUIapplicProcessEvents(%d)/%d done winID=%d recurs=%d\n", vgs_timestr(), ms,
             __LINE__, window, pump_nesting);
    return;
  }
  if (ms == 0) ms = kLongestPumpMs;
  DV_TRACE(kTracePumpSteps, "%s DVGUIapplicProcessEvents(%d)/%d winID=%d recurs=%d %s\n", vgs_timestr(), ms, __LINE__,
           window, pump_nesting, vgsCallstack());
  process_for(ms);
  mark_pump();
  DV_TRACE(kTracePumpSteps, "%s DVGUIapplicProcessEvents(%d)/%d done winID=%d recurs=%d %s\n", vgs_timestr(), ms,
           __LINE__, window, pump_nesting, vgsCallstack());
}

void DVGUIapplicProcessOneEvent() {
  if (!running_here()) return;
  ++one_event_nesting;
  const ScopeExit lower([] { --one_event_nesting; });
  if (one_event_nesting == 1) process_one();
}

void DVGUIProcessEvents() {
  DV_TRACE(kTraceMenuPump, "DVGUIProcessEvents() %s/%d\n", "DvGui", __LINE__);
  if (_BlockProcessEvents != 0 || menu_pump_busy || !qApp) return;
  menu_pump_busy = true;
  const ScopeExit done([] { menu_pump_busy = false; });
  process_for(kLongestPumpMs);
  if (kTraceMenuPump.on()) mark_pump();
}

void DVGUIapplicPostUserEvent(int event_type) {
  if (event_type < kFirstUserEvent || event_type > QEvent::MaxUser || !qApp) return;
  QCoreApplication::postEvent(qApp, new QEvent(static_cast<QEvent::Type>(event_type)));
  event_timing.events_pending = true;
  DV_TRACE(kTracePosting, "%s %s/%d DVGUIapplicPostUserEvent() user-event %d posted %s\n", vgs_timestr(), "dvqapplic",
           __LINE__, event_type, vgsCallstack());
}

// The toolkit's key events carry no byte of their own any more, so the byte goes as the text, one Latin-1 letter. They
// go to the current screen, whose event filter makes INKEY codes of keys, or to the application without one.
unsigned DVGUIapplicPostKbdEvent(const char* text) {
  if (!text || !qApp) return 0;
  QObject* receiver =
      dvGuiMainWin && dvGuiMainWin->currentScreen() ? static_cast<QObject*>(dvGuiMainWin->currentScreen()) : qApp;
  unsigned posted = 0;
  for (const char* c = text; *c; ++c) {
    const QString letter(QChar(static_cast<unsigned char>(*c)));
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QCoreApplication::postEvent(receiver, new QKeyEvent(type, 0, Qt::NoModifier, letter));
    }
    event_timing.events_pending = true;
    ++posted;
    DV_TRACE(kTracePosting, "%s %s/%d DVGUIapplicPostKbdEvent() #%u = %d=%c posted %s\n", vgs_timestr(), "dvqapplic",
             __LINE__, posted, static_cast<unsigned char>(*c), *c, vgsCallstack());
  }
  return posted;
}

}  // namespace dv
