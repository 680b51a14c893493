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

enum LockKey : int { kScrollLock, kCapsLock, kNumLock };
// Whether the keyboard's light of the lock is on; nothing without an X display.
std::optional<bool> lock_is_on(LockKey lock);

}  // namespace dv::x11
