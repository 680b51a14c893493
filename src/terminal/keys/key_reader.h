// From the keyboard through the key map to INKEY codes. Keys in the type-ahead buffer come first.
//
// A wait shows the screen, serves Ctrl+C, and runs the timer callback and the status bar's clock, so any code may run
// inside one. When the input has ended, a timed wait gives 0 and an unlimited one ends the program in order.
#pragma once

#include <limits>

namespace dv {

inline constexpr double kWithoutLimit = std::numeric_limits<double>::infinity();

// Set by the status bar: positive once it has a clock, which key waits then keep going.
inline int status_clock_interval = 0;

// Moves a pressed key into the type-ahead buffer, if that is empty. Never waits.
void fill_key_buffer();
// Takes the next key and enters it in the history; 0 when none came in time.
int wait_for_key(double seconds);

// Waits for a key as ACCEPT does: a key with a SET KEY block runs that and gives 0, and a function key with a text
// gives one character of it at each call.
int DvTui_getkey();
// The same, but once no key can come any more it gives Esc, so that the editor waiting for it is left.
int DvTui_getkey_or_escape();

// The next key from the keyboard itself, past the buffer and the history. Waits for it.
int read_key_directly();
// For the statement hook: a pressed key, or 0. Only the break key and the debugger key stay out of the buffer.
int DvTui_pollkey();

// A terminal tells nothing of its lock and modifier keys, so they all report off.
void t_InitKeys();

}  // namespace dv
