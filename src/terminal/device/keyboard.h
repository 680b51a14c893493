// The terminal as a source of raw key codes (raw_keys.h). Without a display, each byte of standard input is a key.
#pragma once

#include <cstdint>

namespace dv::keyboard {

// For the display, whenever it takes the terminal, and before it lets go of it for good.
void attach();
void detach();

inline constexpr int kNoKey = 0;
inline constexpr int kEndOfInput = -1;  // also after a hang-up; it stays so

// The next key. Waits for it at most that long, and less when a signal arrives; 0 only looks.
int read(int timeout_ms);

// The INKEY status bits of Shift, Ctrl and Alt that the last key's sequence told of. A terminal tells nothing of a
// modifier held by itself, nor of one with a key whose sequence has no room for it (Ctrl with a letter).
uint32_t modifiers_of_last_key();

}  // namespace dv::keyboard
