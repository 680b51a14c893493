#include "platform/console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <utility>

#include "platform/posix.h"

namespace dv::platform {
namespace {

constexpr Handle kStandardStreams[] = {kStandardOutput, kStandardInput, kStandardError};

Handle saved_terminal;
termios saved_modes;
std::string farewell;
std::atomic<bool> farewell_due;

std::optional<termios> modes_of(Handle terminal) {
  termios modes{};
  if (::tcgetattr(terminal.descriptor(), &modes) < 0) return std::nullopt;
  return modes;
}

void set_modes(Handle terminal, const termios& modes) {
  posix::retry([&] { return ::tcsetattr(terminal.descriptor(), TCSANOW, &modes); });
}

}  // namespace

bool is_terminal(Handle stream) { return ::isatty(stream.descriptor()) == 1; }

namespace {

struct Measured {
  Handle stream;
  winsize size;
};

std::optional<Measured> measured_terminal() {
  for (const Handle stream : kStandardStreams) {
    winsize size{};
    if (::ioctl(stream.descriptor(), TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
      return Measured{stream, size};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<ConsoleSize> console_size() {
  const std::optional<Measured> terminal = measured_terminal();
  if (!terminal) return std::nullopt;
  const winsize& size = terminal->size;
  return ConsoleSize{size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

bool ask_console_size(int columns, int rows) {
  const std::optional<Measured> terminal = measured_terminal();
  if (!terminal) return false;
  const std::string request = "\x1B[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
  return terminal->stream.write(request).moved(request.size());
}

namespace {

std::string given_back;

bool is_standard_input(Handle stream) { return stream.descriptor() == kStandardInput.descriptor(); }

}  // namespace

void give_back_input(std::string_view bytes) { given_back += bytes; }

std::string take_given_back_input() { return std::exchange(given_back, {}); }

Readiness wait_for_input(Handle stream, int timeout_ms) {
  if (is_standard_input(stream) && !given_back.empty()) return Readiness::ready;
  pollfd watched{stream.descriptor(), POLLIN, 0};
  const int ready = ::poll(&watched, 1, timeout_ms);
  if (ready < 0 && errno == EINTR) return Readiness::interrupted;
  return ready == 0 ? Readiness::timed_out : Readiness::ready;
}

std::optional<unsigned char> read_byte(Handle stream) {
  if (is_standard_input(stream) && !given_back.empty()) {
    const auto byte = static_cast<unsigned char>(given_back.front());
    given_back.erase(0, 1);
    return byte;
  }
  for (;;) {
    unsigned char byte = 0;
    const Transfer got = stream.read(&byte, 1);
    if (got.count == 1) return byte;
    if (got.error != EAGAIN) return std::nullopt;
    wait_for_input(stream, kForever);  // whoever started us left the stream non-blocking
  }
}

void save_terminal_modes() {
  for (const Handle stream : kStandardStreams) {
    if (const auto modes = modes_of(stream)) {
      saved_modes = *modes;
      saved_terminal = stream;
      return;
    }
  }
}

void set_terminal_farewell(std::string_view sequences) {
  farewell_due = false;
  farewell = sequences;
  farewell_due = !farewell.empty();
}

void restore_terminal_modes() {
  if (farewell_due.exchange(false)) static_cast<void>(kStandardOutput.write(farewell));
  if (saved_terminal.is_open()) set_modes(saved_terminal, saved_modes);
}

bool pass_control_keys(Handle terminal) {
  auto modes = modes_of(terminal);
  if (!modes) return false;
  modes->c_iflag &= ~static_cast<tcflag_t>(IXON);
  modes->c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
  modes->c_lflag |= NOFLSH;  // or Ctrl+C would cut a screen update short
  modes->c_cc[VSUSP] = _POSIX_VDISABLE;
  modes->c_cc[VQUIT] = _POSIX_VDISABLE;
  set_modes(terminal, *modes);
  return true;
}

SingleKeyInput::SingleKeyInput() {
  auto modes = modes_of(kStandardInput);
  if (!modes) return;
  before_ = Modes{modes->c_lflag, modes->c_cc[VMIN], modes->c_cc[VTIME]};
  modes->c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  modes->c_cc[VMIN] = 1;
  modes->c_cc[VTIME] = 0;
  set_modes(kStandardInput, *modes);
}

SingleKeyInput::~SingleKeyInput() {
  auto modes = modes_of(kStandardInput);
  if (!modes || !before_) return;
  modes->c_lflag = before_->local;
  modes->c_cc[VMIN] = before_->minimum;
  modes->c_cc[VTIME] = before_->time;
  set_modes(kStandardInput, *modes);
}

Status redirect(Handle standard_stream, Handle target) {
  return posix::status_of(posix::retry([&] { return ::dup2(target.descriptor(), standard_stream.descriptor()); }));
}

}  // namespace dv::platform
