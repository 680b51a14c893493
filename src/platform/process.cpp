#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "platform/filesystem.h"
#include "platform/posix.h"
#include "platform/system.h"

namespace dv::platform {
namespace {

// Never destroyed, as a Process may still be dropped while the program exits.
std::vector<pid_t>& abandoned_children() {
  static auto* children = new std::vector<pid_t>;
  return *children;
}

// The preparations for one posix_spawn.
class Spawner {
 public:
  Spawner() {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawnattr_init(&attributes_);
    sigset_t signals;
    ::sigfillset(&signals);
    ::posix_spawnattr_setsigdefault(&attributes_, &signals);
    ::sigemptyset(&signals);
    ::posix_spawnattr_setsigmask(&attributes_, &signals);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  Spawner(const Spawner&) = delete;
  Spawner& operator=(const Spawner&) = delete;
  ~Spawner() {
    ::posix_spawnattr_destroy(&attributes_);
    ::posix_spawn_file_actions_destroy(&actions_);
  }

  Status connect(int stream, Redirect redirect, File& our_end) {
    switch (redirect) {
      case Redirect::inherit: break;
      case Redirect::null: return Status(::posix_spawn_file_actions_addopen(&actions_, stream, "/dev/null", O_RDWR, 0));
      case Redirect::pipe: return connect_pipe(stream, our_end);
    }
    return {};
  }

  Status spawn(std::vector<std::string> arguments, pid_t& child) const {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    return Status(::posix_spawnp(&child, argv.front(), &actions_, &attributes_, argv.data(), environ));
  }

 private:
  Status connect_pipe(int stream, File& our_end) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) < 0) return posix::last_error();
    const int child_side = stream == STDIN_FILENO ? 0 : 1;
    auto theirs = posix::adopt(ends[child_side]);
    auto ours = posix::adopt(ends[1 - child_side]);
    if (!theirs) return theirs.status();
    if (!ours) return ours.status();
    our_end = std::move(*ours);
    child_ends_.push_back(std::move(*theirs));
    return Status(::posix_spawn_file_actions_adddup2(&actions_, child_ends_.back().descriptor(), stream));
  }

  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
  std::vector<File> child_ends_;
};

}  // namespace

Command shell_command(std::string line) { return {{"/bin/sh", "-c", std::move(line)}}; }

Process::Process(Process&& other) noexcept { *this = std::move(other); }

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    abandon();
    id_ = std::exchange(other.id_, 0);
    input_ = std::move(other.input_);
    output_ = std::move(other.output_);
    errors_ = std::move(other.errors_);
  }
  return *this;
}

Process::~Process() { abandon(); }

void Process::abandon() {
  if (id_ != 0) abandoned_children().push_back(std::exchange(id_, 0));
}

Result<Process> Process::start(const Command& command) {
  reap_children();
  if (command.arguments.empty()) return Status(ENOENT);
  Process process;
  Spawner spawner;
  pid_t child = 0;
  Status status = spawner.connect(STDIN_FILENO, command.input, process.input_);
  if (status) status = spawner.connect(STDOUT_FILENO, command.output, process.output_);
  if (status) status = spawner.connect(STDERR_FILENO, command.errors, process.errors_);
  if (status) status = spawner.spawn(command.arguments, child);
  if (!status) return status;
  process.id_ = child;
  return process;
}

Result<int> Process::wait() {
  if (id_ == 0) return Status(ECHILD);
  (void)input_.close();
  const pid_t child = std::exchange(id_, 0);
  int ending = 0;
  if (posix::retry([&] { return ::waitpid(child, &ending, 0); }) < 0) return posix::last_error();
  return WIFSIGNALED(ending) ? kSignalExitBase + WTERMSIG(ending) : WEXITSTATUS(ending);
}

Result<int> run(const Command& command) {
  auto process = Process::start(command);
  if (!process) return process.status();
  return process->wait();
}

void reap_children() {
  std::erase_if(abandoned_children(), [](pid_t child) { return ::waitpid(child, nullptr, WNOHANG) != 0; });
}

std::vector<std::string> search_path() {
  const std::string list = get_env("PATH").value_or("");
  std::vector<std::string> folders;
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    if (end > start) folders.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

std::optional<std::string> find_on_path(std::string_view name) {
  for (const std::string& folder : search_path()) {
    if (std::string path = join_path(folder, name); is_executable(path)) return path;
  }
  return std::nullopt;
}

}  // namespace dv::platform
