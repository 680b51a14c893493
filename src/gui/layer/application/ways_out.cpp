#include "gui/layer/application/ways_out.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <vector>

#include "core/frame/statement_hook.h"
#include "core/startup/quit.h"
#include "core/startup/signals.h"
#include "gui/layer/flat/application.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/x11/xlib.h"
#include "platform/process.h"
#include "platform/signals.h"

namespace dv {
namespace {

using platform::Signal;

constexpr int kWindowSystemGone = platform::kSignalExitBase + static_cast<int>(Signal::hang_up);
// A wait may have begun but not yet shown its dialog when the end is asked for, so it is looked for again.
constexpr int kCancelAgainMs = 50;

int modal_waits = 0;

// Innermost first does not matter: each dialog's loop ends once the loops inside it have.
void cancel_modal_waits() {
  if (modal_waits == 0 || !end_is_asked()) return;
  std::vector<QPointer<QWidget>> open;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) open.emplace_back(window);
  }
  for (const QPointer<QWidget>& window : open) {
    if (auto* dialog = qobject_cast<QDialog*>(window.data())) {
      dialog->reject();
    } else if (window && window->windowType() == Qt::Popup) {
      window->close();
    }
  }
  if (dvGuiMainWin) dvGuiMainWin->doneMenuBarExec();
  QTimer::singleShot(kCancelAgainMs, qApp, cancel_modal_waits);
}

void* x_connection() {
  const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// Nothing may be drawn any more, so the end pumps no events; the window system takes nothing back.
[[noreturn]] void end_without_window_system() {
  DVGUIapplicExit(0);
  quit_without_screen(kWindowSystemGone);
}

// The toolkit ends the process with exit(1) when it finds the connection broken before Xlib does.
void end_if_connection_broke() {
  if (x11::has_broken(x_connection()) && !quitting()) end_without_window_system();
}

// The main window is closed as its close button asks, though a dialog is open: the toolkit would not let the request
// through to a window that a dialog blocks. What it then asks comes over the dialog.
void close_main_window() {
  if (dvGuiMainWin && modal_waits > 0) dvGuiMainWin->close();
}

// The toolkit would go on without a window, waiting for events that never come.
class MainWindowWatch : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    const QWindow* main_window = dvGuiMainWin ? dvGuiMainWin->windowHandle() : nullptr;
    if (type != "xcb_generic_event_t" || !main_window) return false;
    if (x11::tells_destroyed(message, main_window->winId())) {
      end_for_what_went(Signal::hang_up);
      QMetaObject::invokeMethod(qApp, cancel_modal_waits, Qt::QueuedConnection);
    } else if (modal_waits > 0 && x11::asks_to_close(message, main_window->winId())) {
      QMetaObject::invokeMethod(qApp, close_main_window, Qt::QueuedConnection);
    }
    return false;
  }
};

// The break key and the other signals that do not end the program are served inside a dialog as a key wait serves
// them, once the signal's own wake-up is over: the break's question comes over the dialog.
void serve_inside_modal_wait() {
  const auto serve = [] {
    if (modal_waits > 0 && !end_is_asked()) serve_pending_signal();
  };
  if (modal_waits > 0 && signal_pending) QMetaObject::invokeMethod(qApp, serve, Qt::QueuedConnection);
}

// A signal arrives while the pump waits inside the toolkit, which goes on waiting unless something readable wakes it.
void wake_pump_on_signals() {
  const int descriptor = platform::wake_up_descriptor();
  if (descriptor < 0) return;
  auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    platform::drain_wake_ups();
    cancel_modal_waits();
    serve_inside_modal_wait();
  });
}

}  // namespace

ModalWait::ModalWait() : had_keyboard_(QApplication::activeWindow()) { ++modal_waits; }

// A window manager gives the keyboard back to the window below a dialog that has gone; without one it stays with
// nobody, and the menus' Alt+letter and shortcuts would wait for a click. A window that did not have it before the
// wait does not take it, so that no other program loses it.
ModalWait::~ModalWait() {
  --modal_waits;
  if (had_keyboard_ && had_keyboard_->isVisible() && !had_keyboard_->isActiveWindow()) had_keyboard_->activateWindow();
}

bool end_is_asked() { return end_takes_keys(); }

void end_if_asked() { begin_asked_end(); }

void watch_ways_out() {
  wake_pump_on_signals();
  if (!x_connection()) return;
  static MainWindowWatch watch;
  qApp->installNativeEventFilter(&watch);
  x11::on_connection_lost(end_without_window_system);
  std::atexit(end_if_connection_broke);
}

}  // namespace dv
