// What the toolkit does not tell of the X server. Xlib's names clash with the toolkit's, so they stay behind this.
#pragma once

#include <optional>
#include <string>

namespace dv::x11 {

// Whether a connection to the display of that name (empty: $DISPLAY) can be opened now.
bool display_opens(const std::string& name);

enum LockKey : int { kScrollLock, kCapsLock, kNumLock };
// From now on `handler` runs in place of the process's end when Xlib finds the connection to the X server broken.
// It must not return: Xlib cannot go on.
void on_connection_lost(void (*handler)());

// Whether the keyboard's light of the lock is on; nothing without an X display.
std::optional<bool> lock_is_on(LockKey lock);

}  // namespace dv::x11
