// The console. A process always has its three standard streams, so the console is attached from the start and never
// one that the program created.
#pragma once

#include <string_view>

#include "core/startup/end_state.h"

namespace dv {

// Called before a message goes to a standard stream.
bool OpenConsole();
bool vgsIsOpenConsole();
constexpr bool is_new_console() { return false; }

// What -DVversion says about the console. Empty before OpenConsole.
std::string_view console_note();

// Raised by a reader that meets the end of standard input, and lowered when one gets something after all.
inline bool input_ended = false;
// No key will come: the input has ended, or an end that a signal asked for runs.
inline bool no_key_comes() { return input_ended || end_takes_keys(); }

// They write all of the text and flush.
void write_output(std::string_view text);
void write_error(std::string_view text);
// Written to standard error at the end of the process, once the screen is given back, so that it stays readable.
void write_error_at_end(std::string_view text);

constexpr int kShortPause = 3, kLongPause = 5;

// Leaves a message on the screen for some seconds. There is no pause when standard error is no terminal.
void pause_for_reader(int seconds);

// The message on standard error, the pause, and `exit_process`.
[[noreturn]] void exit_with_message(std::string_view message, int pause_seconds, int exit_code);

}  // namespace dv
