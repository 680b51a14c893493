#include "support/child.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/filesystem.h"
#include "platform/process.h"
#include "platform/system.h"

namespace dv::test {
namespace {

using platform::File;

constexpr int kUncaughtException = 70;
constexpr int kCannotExecute = 127;

void require(bool condition, const char* what) {
  if (!condition) throw std::system_error(errno, std::generic_category(), what);
}

// Output goes to files, so a child never blocks on a parent that is not reading yet.
File capture_file() {
  auto file = File::open_anonymous();
  require(static_cast<bool>(file), "capture file");
  return std::move(*file);
}

std::string captured(const File& file) {
  require(static_cast<bool>(file.seek(0)), "rewind");
  return file.read_to_end().value_or("");
}

// The reading end of a pipe that already holds all of `input`.
File filled_pipe(const std::string& input) {
  int ends[2];
  require(::pipe2(ends, O_CLOEXEC) == 0, "pipe");
  File reader(ends[0]);
  const File writer(ends[1]);
  if (input.empty()) return reader;
  require(::fcntl(ends[1], F_SETPIPE_SZ, static_cast<int>(input.size())) >= 0, "input too large for a pipe");
  require(::write(ends[1], input.data(), input.size()) == static_cast<ssize_t>(input.size()), "write");
  return reader;
}

[[noreturn]] void run_and_exit(const std::function<int()>& body) {
  int code = kUncaughtException;
  try {
    code = body();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "uncaught exception: %s\n", error.what());
  } catch (...) {
    std::fputs("uncaught exception\n", stderr);
  }
  std::fflush(nullptr);
  ::_exit(code);
}

}  // namespace

Child::Child(const std::function<int()>& body, const RunOptions& options)
    : timeout_ms_(options.timeout_ms), out_(capture_file()), err_(capture_file()) {
  const File input = filled_pipe(options.input);
  std::fflush(nullptr);
  id_ = ::fork();
  require(id_ >= 0, "fork");
  if (id_ > 0) return;

  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // a test that crashes leaves nothing running
  ::signal(SIGHUP, SIG_DFL);           // as a terminal's shell gives it, even under a runner that ignores it
  ::dup2(input.descriptor(), STDIN_FILENO);
  ::dup2(out_.descriptor(), STDOUT_FILENO);
  ::dup2(err_.descriptor(), STDERR_FILENO);
  for (const auto& [name, value] : options.environment) platform::set_env(name, value);
  run_and_exit(body);
}

Child::~Child() {
  if (id_ == 0) return;
  send_signal(SIGKILL);
  ::waitpid(id_, nullptr, 0);
}

void Child::send_signal(int signal) const {
  if (id_ > 0) ::kill(id_, signal);
}

Outcome Child::wait() {
  require(id_ > 0, "the child has already been waited for");
  Outcome outcome;
  int ending = 0;
  const std::int64_t deadline = platform::steady_ms() + timeout_ms_;
  while (::waitpid(id_, &ending, WNOHANG) == 0) {
    if (platform::steady_ms() > deadline) {
      outcome.timed_out = true;
      send_signal(SIGKILL);
    }
    platform::sleep_ms(1);
  }
  id_ = 0;
  outcome.signal = WIFSIGNALED(ending) ? WTERMSIG(ending) : 0;
  outcome.exit_code = WIFSIGNALED(ending) ? platform::kSignalExitBase + outcome.signal : WEXITSTATUS(ending);
  outcome.out = captured(out_);
  outcome.err = captured(err_);
  return outcome;
}

Outcome Child::kill() {
  send_signal(SIGKILL);
  return wait();
}

Event::Event() : counter_(::eventfd(0, EFD_CLOEXEC | EFD_SEMAPHORE | EFD_NONBLOCK)) {
  require(counter_.is_open(), "eventfd");
}

void Event::notify() const { require(::eventfd_write(counter_.descriptor(), 1) == 0, "notify"); }

bool Event::wait(int timeout_ms) const {
  eventfd_t taken = 0;
  while (::eventfd_read(counter_.descriptor(), &taken) < 0) {
    if (platform::wait_for_input(counter_, timeout_ms) == platform::Readiness::timed_out) return false;
  }
  return true;
}

Outcome run_in_child(const std::function<int()>& body, const RunOptions& options) {
  return Child(body, options).wait();
}

bool file_appears(const std::string& path, int timeout_ms) {
  constexpr int kPollMs = 10;
  const int64_t deadline = platform::steady_ms() + timeout_ms;
  while (!platform::exists(path)) {
    if (platform::steady_ms() > deadline) return false;
    platform::sleep_ms(kPollMs);
  }
  return true;
}

bool limit_memory_growth(size_t room) {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  if (!(statm >> pages)) return false;
  const rlimit limit{pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) + room, RLIM_INFINITY};
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

std::string built_program(const std::string& name) {
  return platform::join_path(platform::split_path(platform::program_path()).folder, name);
}

Outcome run_program(const std::string& program, const std::vector<std::string>& arguments, const RunOptions& options) {
  std::vector<std::string> words{program.find('/') == std::string::npos ? built_program(program) : program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv(words.size() + 1);
  std::ranges::transform(words, argv.begin(), [](std::string& word) { return word.data(); });
  return run_in_child(
      [&] {
        ::execv(argv.front(), argv.data());
        std::perror(argv.front());
        return kCannotExecute;
      },
      options);
}

}  // namespace dv::test
