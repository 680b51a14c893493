// What the toolkit does not tell of the X server. Xlib's names clash with the toolkit's, so they stay behind this.
#pragma once

#include <optional>
#include <string>

namespace dv::x11 {

// Whether a connection to the display of that name (empty: $DISPLAY) can be opened now; it is closed again.
bool display_opens(const std::string& name);
// Whether the program holds a connection to $DISPLAY: opened at the first call that finds the server, and kept for
// the life of the program, so that the server does not reset between this check and the toolkit's connection.
bool display_held();

// From now on `handler` runs in place of the process's end when Xlib finds the connection to the X server broken.
// It must not return: Xlib cannot go on.
void on_connection_lost(void (*handler)());
// The same found by the toolkit: whether its connection (an xcb connection) has broken.
bool has_broken(void* connection);
// Whether the event (an xcb event) tells that the window was destroyed.
bool tells_destroyed(const void* event, unsigned long window);
// Whether the event asks the window to close, as a window manager's close button does.
bool asks_to_close(const void* event, unsigned long window);

enum LockKey : int { kScrollLock, kCapsLock, kNumLock };
// Whether the keyboard's light of the lock is on; nothing without an X display.
std::optional<bool> lock_is_on(LockKey lock);

}  // namespace dv::x11
