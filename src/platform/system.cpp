#include "platform/system.h"

#include <pthread.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>

#include "platform/console.h"
#include "platform/filesystem.h"
#include "platform/posix.h"

namespace dv::platform {
namespace {

// The figure of a line "Label:   123 kB" in one of the kernel's reports, in bytes.
std::uint64_t reported_bytes(const std::string& report, std::string_view label) {
  const std::size_t at = report.find(label);
  if (at == std::string::npos) return 0;
  return std::strtoull(report.c_str() + at + label.size(), nullptr, 10) * 1024;
}

std::uint64_t address_space_limit() {
  constexpr std::uint64_t kUserAddressSpace = std::uint64_t{1} << 47;
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) < 0) return kUserAddressSpace;
  return std::min<std::uint64_t>(limit.rlim_cur, kUserAddressSpace);
}

constexpr int kMostImmediateExitHandlers = 4;
std::atomic<void (*)()> immediate_exit_handlers[kMostImmediateExitHandlers];

}  // namespace

void vgs_initPlatform() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

// Asked for each name of a work file. A forked child learns its own afresh.
int process_id() {
  static std::atomic<int> known = 0;
  [[maybe_unused]] static const int forgotten_in_children = ::pthread_atfork(nullptr, nullptr, [] { known = 0; });
  if (known == 0) known = ::getpid();
  return known;
}

// The kernel's link names the file itself, without links, in one call; resolving it ourselves costs one for each
// folder. A removed program's link names no file, and then only resolving tells.
std::string program_path() {
  constexpr std::string_view kRemoved = " (deleted)";
  const std::string link = link_target("/proc/self/exe").value_or("");
  return link.starts_with('/') && !link.ends_with(kRemoved) ? link : real_path("/proc/self/exe").value_or("");
}

void exit_immediately(int code) {
  restore_terminal_modes();
  for (int i = kMostImmediateExitHandlers; i-- > 0;) {
    if (void (*const handler)() = immediate_exit_handlers[i].exchange(nullptr)) handler();
  }
  ::_exit(code);
}

bool at_immediate_exit(void (*handler)()) {
  for (auto& place : immediate_exit_handlers) {
    void (*empty)() = nullptr;
    if (place.compare_exchange_strong(empty, handler)) return true;
  }
  return false;
}

std::optional<std::string> get_env(const std::string& name) {
  if (const char* value = std::getenv(name.c_str())) return value;
  return std::nullopt;
}

std::optional<std::string> get_env_ignoring_case(const std::string& name) {
  if (auto exact = get_env(name)) return exact;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view variable = *entry;
    const std::size_t equals = variable.find('=');
    if (equals != std::string_view::npos && posix::equal_ignoring_case(variable.substr(0, equals), name)) {
      return std::string(variable.substr(equals + 1));
    }
  }
  return std::nullopt;
}

void set_env(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }

void unset_env(const std::string& name) { ::unsetenv(name.c_str()); }

std::string user_name() {
  if (const passwd* user = ::getpwuid(::geteuid())) return user->pw_name;
  return get_env("USER").value_or("");
}

std::string host_name() {
  utsname machine{};
  return ::uname(&machine) < 0 ? "" : machine.nodename;
}

MemoryStatus memory_status() {
  const std::string machine = read_whole_file("/proc/meminfo").value_or("");
  const std::uint64_t mapped = reported_bytes(read_whole_file("/proc/self/status").value_or(""), "VmSize:");
  const std::uint64_t limit = address_space_limit();
  return {
      .total_physical = reported_bytes(machine, "MemTotal:"),
      .available_physical = reported_bytes(machine, "MemAvailable:"),
      .available_swap = reported_bytes(machine, "SwapFree:"),
      .available_address_space = limit - std::min(mapped, limit),
  };
}

}  // namespace dv::platform
