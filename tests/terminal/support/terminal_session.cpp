#include "terminal/support/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "core/memory/sanitizer.h"
#include "terminal/support/emulator.h"

namespace dv::test {
namespace {

// A sanitizing build runs a long command several times slower.
constexpr std::chrono::seconds kPatience{kUnderAddressSanitizer ? 60 : 20};
constexpr int kPollMilliseconds = 5;
constexpr int kKilledBase = 128;
constexpr int kNotStarted = 127;

void set_environment(const std::vector<std::string>& changes) {
  for (const char* name : {"LINES", "COLUMNS", "ESCDELAY", "TERMINFO", "DVTERM", "DVOUTPUT"}) unsetenv(name);
  setenv("TERM", "xterm", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  for (const std::string& change : changes) {
    const std::size_t equals = change.find('=');
    if (equals == change.npos) {
      unsetenv(change.c_str());
    } else {
      setenv(change.substr(0, equals).c_str(), change.c_str() + equals + 1, 1);
    }
  }
}

[[noreturn]] void become(std::vector<std::string> words, const TerminalOptions& options, int terminal) {
  if (options.controlling) {
    login_tty(terminal);
  } else {
    setsid();
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(terminal, stream);
    close(terminal);
  }
  for (int number : {SIGINT, SIGQUIT, SIGHUP, SIGPIPE}) signal(number, SIG_DFL);
  if (options.data_limit_mb > 0 && !kUnderAddressSanitizer) {
    const rlim_t bytes = static_cast<rlim_t>(options.data_limit_mb) << 20;
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_DATA, &limit);
  }
  set_environment(options.environment);
  if (chdir(options.folder.c_str()) != 0) _exit(kNotStarted);
  if (!options.input_file.empty()) dup2(open(options.input_file.c_str(), O_RDONLY), STDIN_FILENO);
  if (!options.error_file.empty()) dup2(creat(options.error_file.c_str(), S_IRUSR | S_IWUSR), STDERR_FILENO);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  perror(argv[0]);
  _exit(kNotStarted);
}

}  // namespace

std::string keys::function(int number) {
  static constexpr const char* kTails[] = {"OP",   "OQ",   "OR",   "OS",   "[15~", "[17~",
                                           "[18~", "[19~", "[20~", "[21~", "[23~", "[24~"};
  return std::string("\x1B") + kTails[number - 1];
}

std::string terminal_program(const std::string& name) {
  return std::filesystem::read_symlink("/proc/self/exe").replace_filename(name);
}

struct TerminalSession::State {
  explicit State(const TerminalOptions& given) : options(given), emulator(given.rows, given.cols) {}

  termios modes() const {
    termios result{};
    tcgetattr(slave, &result);
    return result;
  }

  bool read_output(int milliseconds) {
    pollfd watched{master, POLLIN, 0};
    char buffer[65536];
    const ssize_t count = poll(&watched, 1, milliseconds) > 0 ? read(master, buffer, sizeof buffer) : 0;
    if (count <= 0) return false;
    output.append(buffer, count);
    emulator.feed({buffer, static_cast<std::size_t>(count)});
    take_requests();
    return true;
  }

  void answer(const std::string& bytes) const {
    if (write(master, bytes.data(), bytes.size()) != std::ssize(bytes)) ADD_FAILURE() << "an answer was not sent";
  }
  static std::string report(int kind, int a, int b) {
    return "\x1B[" + std::to_string(kind) + ";" + std::to_string(a) + ";" + std::to_string(b) + "t";
  }

  // CSI Ps ; ... t and CSI c. A request may come in two reads, so the end of the output is looked at again.
  void take_requests() {
    static const std::regex kRequest("\x1B\\[([0-9;]*)([tc])");
    constexpr std::size_t kLongestRequest = 24;
    auto from = output.cbegin() + static_cast<std::ptrdiff_t>(std::min(scanned, output.size()));
    for (std::smatch request; std::regex_search(from, output.cend(), request, kRequest); from = request[0].second) {
      take_request(request[1].str(), request[2].str() == "c");
    }
    const std::size_t tail = output.size() > kLongestRequest ? output.size() - kLongestRequest : 0;
    scanned = std::max(static_cast<std::size_t>(from - output.cbegin()), tail);
  }

  void take_request(const std::string& parameters, bool attributes) {
    constexpr int kCellWidth = 10, kCellHeight = 20, kFrameWidth = 20, kFrameHeight = 40;
    if (attributes) return answer("\x1B[?1;2c");
    std::vector<int> n;
    std::istringstream numbers(parameters);
    for (std::string number; std::getline(numbers, number, ';');) n.push_back(std::atoi(number.c_str()));
    winsize size{};
    ioctl(master, TIOCGWINSZ, &size);
    const auto window_of = [&] {
      return std::pair{size.ws_col * kCellWidth + kFrameWidth, size.ws_row * kCellHeight + kFrameHeight};
    };
    if (n.size() == 3 && n[0] == 8 && options.takes_resize_requests) {
      size.ws_row = static_cast<unsigned short>(n[1]);
      size.ws_col = static_cast<unsigned short>(n[2]);
      ioctl(master, TIOCSWINSZ, &size);
      emulator.resize(n[1], n[2]);
      if (window_size) window_size = window_of();  // the window grows or shrinks with its text area
    }
    if (!options.window_at) return;
    if (!window_size) window_size = window_of();
    if (n == std::vector{13}) answer(report(3, options.window_at->first, options.window_at->second));
    if (n == std::vector{14, 2}) answer(report(4, window_size->second, window_size->first));
    if (n == std::vector{14}) answer(report(4, size.ws_row * kCellHeight, size.ws_col * kCellWidth));
    if (n == std::vector{15}) answer(report(5, 1080, 1920));
    if (n.size() == 3 && n[0] == 3) options.window_at = {n[1], n[2]};
    if (n.size() == 3 && n[0] == 4) window_size = {n[2], n[1]};
  }

  // Takes a whole burst of output, so that a check rarely sees half an update.
  void pump() {
    int status = 0;
    if (!exit_code && waitpid(child, &status, WNOHANG) == child) {
      exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : kKilledBase + WTERMSIG(status);
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (read_output(kPollMilliseconds) && std::chrono::steady_clock::now() < limit) {
    }
  }

  TerminalOptions options;
  Emulator emulator;
  bool owns_folder = false;
  int master = -1;
  int slave = -1;  // kept open, so that the line settings outlive the program
  pid_t child = -1;
  termios first_modes{};
  std::string output;
  std::size_t scanned = 0;                         // of the output, for requests
  std::optional<std::pair<int, int>> window_size;  // width and height, once asked for
  std::optional<int> exit_code;
};

TerminalSession::TerminalSession(const std::string& program, const std::vector<std::string>& arguments,
                                 const TerminalOptions& options)
    : state_(std::make_unique<State>(options)) {
  State& s = *state_;
  if (options.folder.empty()) {
    s.options.folder = std::filesystem::temp_directory_path() / "dv-terminal-XXXXXX";
    s.owns_folder = mkdtemp(s.options.folder.data()) != nullptr;
  }
  const winsize size{static_cast<unsigned short>(options.rows), static_cast<unsigned short>(options.cols)};
  if (openpty(&s.master, &s.slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("no pseudo-terminal");
  fcntl(s.master, F_SETFD, FD_CLOEXEC);
  s.first_modes = s.modes();
  std::vector<std::string> words = arguments;
  words.insert(words.begin(), program);
  s.child = fork();
  if (s.child < 0) throw std::runtime_error("no process");
  if (s.child == 0) become(words, s.options, s.slave);
}

TerminalSession::~TerminalSession() {
  if (!state_->exit_code) {
    kill(state_->child, SIGKILL);
    waitpid(state_->child, nullptr, 0);
  }
  close(state_->master);
  close(state_->slave);
  std::error_code ignored;
  if (state_->owns_folder) std::filesystem::remove_all(folder(), ignored);
}

void TerminalSession::type(const std::string& bytes) {
  ASSERT_TRUE(wait_until([&] { return !(state_->modes().c_lflag & ICANON); }, "the program to take the keyboard"));
  ASSERT_EQ(write(state_->master, bytes.data(), bytes.size()), std::ssize(bytes));
}

void TerminalSession::type_line(const std::string& line) {
  ASSERT_GT(write(state_->master, (line + '\r').data(), line.size() + 1), 0);
}

void TerminalSession::send_signal(int number) {
  if (!state_->exit_code) kill(state_->child, number);
}

void TerminalSession::hang_up() { close(std::exchange(state_->master, -1)); }

TerminalSession::Result TerminalSession::wait_until(const std::function<bool()>& condition, const std::string& what) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  do {
    state_->pump();
    if (condition()) return testing::AssertionSuccess();
  } while (!state_->exit_code && std::chrono::steady_clock::now() < deadline);
  const std::string fate = state_->exit_code ? "ended with " + std::to_string(*state_->exit_code) : "still runs";
  return testing::AssertionFailure() << "waited in vain for " << what << "; the program " << fate << " and shows\n"
                                     << screen();
}

TerminalSession::Result TerminalSession::wait_for(const std::string& text) {
  return wait_until([&] { return shows(text); }, '"' + text + '"');
}

TerminalSession::Result TerminalSession::wait_until_gone(const std::string& text) {
  return wait_until([&] { return !shows(text); }, '"' + text + "\" to go");
}

TerminalSession::Result TerminalSession::wait_for_row(int number, const std::string& text) {
  return wait_until([&] { return row(number) == text; }, '"' + text + "\" as row " + std::to_string(number));
}

TerminalSession::Result TerminalSession::wait_for_colour(int row, int col, const std::string& wanted) {
  return wait_until([&] { return colour(row, col) == wanted; }, "the colour " + wanted)
         << "colour " << colour(row, col);
}

TerminalSession::Result TerminalSession::wait_for_cursor(int row, int col) {
  return wait_until(
             [&] {
               return cursor() == Position{row, col};
             },
             "the cursor")
         << "cursor " << testing::PrintToString(cursor());
}

int TerminalSession::exit_code() {
  EXPECT_TRUE(wait_until([&] { return state_->exit_code.has_value(); }, "the end"));
  return state_->exit_code.value_or(-1);
}

std::string TerminalSession::row(int number) const {
  std::string line = text(number, 0, state_->options.cols);
  return line.erase(line.find_last_not_of(' ') + 1);
}

std::string TerminalSession::text(int row, int col, int width) const { return state_->emulator.text(row, col, width); }

std::string TerminalSession::screen() const {
  std::string lines;
  for (int number = 0; number < state_->options.rows; ++number) lines += row(number) + '\n';
  return lines;
}

bool TerminalSession::shows(const std::string& wanted) const {
  for (int number = 0; number < state_->options.rows; ++number) {
    if (text(number, 0, state_->options.cols).find(wanted) != std::string::npos) return true;
  }
  return false;
}

std::string TerminalSession::colour(int row, int col) const { return state_->emulator.colour(row, col); }
TerminalSession::Position TerminalSession::cursor() const { return state_->emulator.cursor(); }
bool TerminalSession::cursor_visible() const { return state_->emulator.cursor_visible; }
int TerminalSession::bells() const { return state_->emulator.bells; }
const std::string& TerminalSession::output() const { return state_->output; }
const std::string& TerminalSession::folder() const { return state_->options.folder; }

bool TerminalSession::modes_restored() const {
  const termios now = state_->modes();
  const termios& first = state_->first_modes;
  return now.c_iflag == first.c_iflag && now.c_oflag == first.c_oflag && now.c_lflag == first.c_lflag &&
         std::memcmp(now.c_cc, first.c_cc, sizeof now.c_cc) == 0;
}

std::string TerminalSession::file(const std::string& name) const {
  std::ifstream stream(folder() + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), {}};
}

}  // namespace dv::test
