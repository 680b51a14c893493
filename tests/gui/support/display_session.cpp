#include "gui/support/display_session.h"

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "gui/layer/x11/xlib.h"
#include "platform/clock.h"

namespace dv::test {
namespace {

constexpr int kPollMs = 50;
constexpr int kServerStartMs = 10'000;
constexpr int kEndMs = 5'000;

// The first line that a command writes.
std::string first_line_of(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "";
  char line[256] = "";
  if (!std::fgets(line, sizeof line, pipe)) line[0] = '\0';
  ::pclose(pipe);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Whether the process still runs; a process that has ended and waits to be reaped counts as gone.
bool process_alive(int id) {
  const std::string state = first_line_of("ps -o stat= -p " + std::to_string(id));
  return !state.empty() && state[0] != 'Z';
}

template <class Test>
bool poll_until(Test done, int timeout_ms) {
  for (const double end = platform::steady_seconds() + timeout_ms / 1000.0; platform::steady_seconds() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return done();
}

}  // namespace

bool in_ci() {
  const char* ci = std::getenv("CI");
  return ci && std::string_view(ci) == "true";
}

// The server chooses a display number that no other server has, and tells it through a pipe.
VirtualDisplay::VirtualDisplay() {
  if (const char* before = std::getenv("DISPLAY")) display_before_ = before;
  int ends[2];
  if (::pipe(ends) != 0) return;
  const std::string descriptor = std::to_string(ends[1]);
  server_ = std::make_unique<Child>(
      [descriptor] {
        ::execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                 "-noreset", static_cast<char*>(nullptr));
        return 127;
      },
      RunOptions{.timeout_ms = 10 * 60'000});
  ::close(ends[1]);
  std::string number;
  pollfd reader{.fd = ends[0], .events = POLLIN};
  for (char c; ::poll(&reader, 1, kServerStartMs) == 1 && ::read(ends[0], &c, 1) == 1 && c != '\n';) number += c;
  ::close(ends[0]);
  if (number.empty()) return;
  name_ = ":" + number;
  ::setenv("DISPLAY", name_.c_str(), 1);
  ready_ = poll_until([this] { return x11::display_opens(name_); }, kServerStartMs);
}

VirtualDisplay::~VirtualDisplay() {
  if (server_) server_->kill();
  if (display_before_.empty()) {
    ::unsetenv("DISPLAY");
  } else {
    ::setenv("DISPLAY", display_before_.c_str(), 1);
  }
}

ScriptOnDisplay::ScriptOnDisplay(const std::vector<std::string>& expressions, bool hang_up_ignored) {
  std::vector<std::string> arguments{built_program("gui_script")};
  arguments.insert(arguments.end(), expressions.begin(), expressions.end());
  program_ = std::make_unique<Child>(
      [arguments, hang_up_ignored] {
        if (hang_up_ignored) std::signal(SIGHUP, SIG_IGN);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::unsetenv("QT_QPA_PLATFORM");
        ::execv(argv[0], argv.data());
        return 127;
      },
      RunOptions{.timeout_ms = 2 * 60'000});
}

bool ScriptOnDisplay::window_shown(int timeout_ms) {
  // A window that has just been found may not take the focus yet on a loaded machine, so both are tried again.
  return poll_until(
      [&] {
        if (!find_window()) return false;
        xdotool("windowactivate --sync %w");
        return xdotool("windowfocus --sync %w");
      },
      timeout_ms);
}

bool ScriptOnDisplay::window_mapped(int timeout_ms) {
  return poll_until([&] { return find_window(); }, timeout_ms);
}

bool ScriptOnDisplay::has_focus() const {
  return !window_.empty() && first_line_of("xdotool getwindowfocus 2>/dev/null") == window_;
}

bool ScriptOnDisplay::find_window() {
  const std::string search =
      "xdotool search --onlyvisible --pid " + std::to_string(program_->id()) + " 2>/dev/null | tail -1";
  return !(window_ = first_line_of(search)).empty();
}

bool ScriptOnDisplay::file_written(const std::string& name, int timeout_ms) const {
  return poll_until([&name] { return file_exists(name); }, timeout_ms);
}

std::vector<std::string> ScriptOnDisplay::results(int timeout_ms) {
  if (!poll_until([] { return file_exists("results"); }, timeout_ms)) return {};
  std::vector<std::string> lines;
  std::istringstream in(read_file("results"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool ScriptOnDisplay::xdotool(const std::string& arguments) const {
  std::string command = arguments;
  for (size_t at; (at = command.find("%w")) != command.npos;) command.replace(at, 2, window_);
  return std::system(("xdotool " + command + " >/dev/null 2>&1").c_str()) == 0;
}

QImage ScriptOnDisplay::screenshot() const {
  const std::string file = folder_.path() + "/screen.png";
  if (std::system(("import -window root " + file + " >/dev/null 2>&1").c_str()) != 0) return {};
  return QImage(QString::fromStdString(file));
}

int ScriptOnDisplay::visible_windows() const {
  const std::string list =
      "xdotool search --onlyvisible --pid " + std::to_string(program_->id()) + " 2>/dev/null | wc -l";
  const std::string count = first_line_of(list);
  return count.empty() ? 0 : std::stoi(count);
}

bool ScriptOnDisplay::dialog_shown(int timeout_ms) {
  const std::string newest = "xdotool search --onlyvisible --pid " + std::to_string(program_->id()) + " 2>/dev/null";
  const std::string before = dialog_;
  const bool shown = poll_until(
      [&] {
        if (visible_windows() < 2) return false;
        dialog_ = first_line_of(newest + " | tail -1");
        return dialog_ != before;
      },
      timeout_ms);
  if (!shown) return false;
  // Keys typed before the dialog's loop runs wait in the queue for it; the focus is what must be there.
  return poll_until(
      [&] { return std::system(("xdotool windowfocus --sync " + dialog_ + " >/dev/null 2>&1").c_str()) == 0; },
      timeout_ms);
}

QRect ScriptOnDisplay::dialog_rect() const {
  if (dialog_.empty()) return {};
  FILE* pipe = ::popen(("xdotool getwindowgeometry --shell " + dialog_ + " 2>/dev/null").c_str(), "r");
  if (!pipe) return {};
  int x = 0, y = 0, w = 0, h = 0;
  char line[128];
  while (std::fgets(line, sizeof line, pipe)) {
    std::sscanf(line, "X=%d", &x);
    std::sscanf(line, "Y=%d", &y);
    std::sscanf(line, "WIDTH=%d", &w);
    std::sscanf(line, "HEIGHT=%d", &h);
  }
  ::pclose(pipe);
  return QRect(x, y, w, h);
}

void ScriptOnDisplay::send_signal(int signal) const { program_->send_signal(signal); }

bool ScriptOnDisplay::ask_to_close() const {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const auto atom = [connection](std::string_view name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.data()), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
  };
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(std::stoul(window_));
  message.type = atom("WM_PROTOCOLS");
  message.data.data32[0] = atom("WM_DELETE_WINDOW");
  message.data.data32[1] = XCB_CURRENT_TIME;
  xcb_generic_error_t* refused =
      xcb_request_check(connection, xcb_send_event_checked(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                                                           reinterpret_cast<const char*>(&message)));
  const bool sent = !refused && xcb_connection_has_error(connection) == 0;
  std::free(refused);
  xcb_disconnect(connection);
  return sent;
}

Outcome ScriptOnDisplay::finish() {
  if (ended_) return *ended_;
  xdotool("windowfocus --sync %w");
  xdotool("key Escape");
  return ended(kEndMs);
}

Outcome ScriptOnDisplay::ended(int timeout_ms) {
  if (ended_) return *ended_;
  const bool ends = poll_until([this] { return !process_alive(program_->id()); }, timeout_ms);
  ended_ = ends ? program_->wait() : program_->kill();
  return *ended_;
}

}  // namespace dv::test
