#include "gui/layer/x11/xlib.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace dv::x11 {
namespace {

// The program's own connection to $DISPLAY, opened once and kept; null without an X display. A server started
// without -noreset resets when its last client leaves and refuses the connections made meanwhile, so a check that
// closed its connection just before the toolkit opens its own would make the toolkit's fail.
Display* own_display() {
  static Display* display = [] {
    const char* name = std::getenv("DISPLAY");
    return name && *name ? XOpenDisplay(nullptr) : nullptr;
  }();
  return display;
}

constexpr uint8_t kSentByAnotherClient = 0x80;

void (*connection_lost)() = nullptr;

int end_without_connection(Display*) {
  connection_lost();
  return 0;
}

}  // namespace

void on_connection_lost(void (*handler)()) {
  connection_lost = handler;
  XSetIOErrorHandler(handler ? end_without_connection : nullptr);
}

bool has_broken(void* connection) {
  return connection && xcb_connection_has_error(static_cast<xcb_connection_t*>(connection)) != 0;
}

bool tells_destroyed(const void* event, unsigned long window) {
  const auto* generic = static_cast<const xcb_generic_event_t*>(event);
  if ((generic->response_type & ~kSentByAnotherClient) != XCB_DESTROY_NOTIFY) return false;
  return static_cast<const xcb_destroy_notify_event_t*>(event)->window == window;
}

// Atoms are the server's, the same for every connection to it.
bool asks_to_close(const void* event, unsigned long window) {
  const auto* generic = static_cast<const xcb_generic_event_t*>(event);
  if ((generic->response_type & ~kSentByAnotherClient) != XCB_CLIENT_MESSAGE || !own_display()) return false;
  const auto* message = static_cast<const xcb_client_message_event_t*>(event);
  static const Atom protocols = XInternAtom(own_display(), "WM_PROTOCOLS", False);
  static const Atom delete_window = XInternAtom(own_display(), "WM_DELETE_WINDOW", False);
  return message->window == window && message->format == 32 && message->type == protocols &&
         message->data.data32[0] == delete_window;
}

bool display_opens(const std::string& name) {
  Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

bool display_held() { return own_display() != nullptr; }

std::optional<bool> lock_is_on(LockKey lock) {
  static const char* const kNames[] = {"Scroll Lock", "Caps Lock", "Num Lock"};
  Display* display = own_display();
  if (!display) return std::nullopt;
  Bool on = False;
  const Atom indicator = XInternAtom(display, kNames[lock], False);
  if (!XkbGetNamedIndicator(display, indicator, nullptr, &on, nullptr, nullptr)) return std::nullopt;
  return on != False;
}

}  // namespace dv::x11
