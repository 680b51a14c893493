// The standard streams and the terminal behind them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace dv::platform {

// Reads and writes through these are unbuffered, and safe in a signal handler.
inline constexpr Handle kStandardInput{0};
inline constexpr Handle kStandardOutput{1};
inline constexpr Handle kStandardError{2};

bool is_terminal(Handle stream);

struct ConsoleSize {
  int columns = 0;
  int rows = 0;
  int pixel_width = 0;  // 0 where the terminal does not tell
  int pixel_height = 0;
};

// Of the first standard stream that is a terminal with a size.
std::optional<ConsoleSize> console_size();

// Asks that terminal for a text area of this size by the window control sequence of xterm, which many terminals
// honour and some refuse. The size comes, if at all, a moment later; false when there is no terminal to ask.
bool ask_console_size(int columns, int rows);

enum class Readiness {
  ready,  // a read will not block: it gives data, the end of the input or an error
  timed_out,
  interrupted,  // a signal handler ran
};

inline constexpr int kForever = -1;

// A timeout of 0 only looks.
Readiness wait_for_input(Handle stream, int timeout_ms);

// One byte, unbuffered, so that what follows is left for the next reader. Waits for it; none at the end of the input.
std::optional<unsigned char> read_byte(Handle stream);

// Bytes of standard input that a wait for a terminal's answer took and that answer nothing: keys typed ahead. They
// come before any other, to `read_byte` and `wait_for_input` by themselves and to other readers through the take.
void give_back_input(std::string_view bytes);
std::string take_given_back_input();

// Remembers the modes of the terminal on the standard streams, and puts them back. Restoring is safe in a signal
// handler, and does nothing when no modes were saved.
void save_terminal_modes();
void restore_terminal_modes();
// Control sequences that the next restoring first writes to standard output, to undo a full-screen program's changes.
// `die_of` and `exit_immediately` restore too.
void set_terminal_farewell(std::string_view sequences);

// Lets Ctrl+S, Q, Z, V, O and \ through as ordinary keys. Ctrl+C stays the interrupt. False, with nothing done, when
// the stream is no terminal: the one call that asks for its modes is also the test of being one.
bool pass_control_keys(Handle terminal);

// While it lives, a terminal on standard input hands over each key at once and does not echo it.
class SingleKeyInput {
 public:
  SingleKeyInput();
  SingleKeyInput(const SingleKeyInput&) = delete;
  SingleKeyInput& operator=(const SingleKeyInput&) = delete;
  ~SingleKeyInput();

 private:
  struct Modes {
    unsigned local;
    unsigned char minimum;
    unsigned char time;
  };
  std::optional<Modes> before_;
};

// Points a standard stream at an open file, which stays the caller's.
Status redirect(Handle standard_stream, Handle target);

}  // namespace dv::platform
