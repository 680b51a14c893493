#include "process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace dv::bench {
namespace {

constexpr int kNotStarted = 127;
constexpr mode_t kPermissions = 0666;

double seconds(timeval time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6; }

[[noreturn]] void become(std::vector<std::string>& command, const char* folder, const char* input) {
  std::vector<char*> arguments;
  for (std::string& argument : command) arguments.push_back(argument.data());
  arguments.push_back(nullptr);
  if (chdir(folder) == 0 && dup2(open(input, O_RDONLY), STDIN_FILENO) >= 0 &&
      dup2(creat(kOutputFile, kPermissions), STDOUT_FILENO) >= 0) {
    execv(arguments[0], arguments.data());
  }
  _exit(kNotStarted);
}

}  // namespace

Usage run_process(std::vector<std::string> command, const std::filesystem::path& folder,
                  const std::filesystem::path& input) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) become(command, folder.c_str(), input.c_str());
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || status != 0) {
    throw std::runtime_error(command[0] + " failed");
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return {elapsed.count(), seconds(usage.ru_utime) + seconds(usage.ru_stime),
          static_cast<double>(usage.ru_maxrss) / 1024};
}

void settle(const std::filesystem::path& file) {
  const int descriptor = open(file.c_str(), O_RDONLY);
  if (fsync(descriptor) != 0 || close(descriptor) != 0) throw std::runtime_error("cannot sync " + file.string());
}

}  // namespace dv::bench
