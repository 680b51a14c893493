// This process and the machine it runs on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dv::platform {

// The first thing a program does: a closed pipe and an exceeded file size limit become write errors in place of deadly
// signals.
void vgs_initPlatform();

int process_id();
// The absolute path of the running executable; empty when the system does not tell.
std::string program_path();
// Ends the process without exit handlers, destructors or flushing. Safe in a signal handler.
[[noreturn]] void exit_immediately(int code);
// Has `handler` run by an immediate exit, as std::exit runs those of std::atexit. It must be safe in a signal handler
// too: it allocates nothing and calls only the system. Answers false when all places are taken.
bool at_immediate_exit(void (*handler)());

std::optional<std::string> get_env(const std::string& name);
// The exact name first, else the first variable whose name differs only in ASCII case.
std::optional<std::string> get_env_ignoring_case(const std::string& name);
void set_env(const std::string& name, const std::string& value);
void unset_env(const std::string& name);

// Empty when unknown.
std::string user_name();
std::string host_name();

// In bytes.
struct MemoryStatus {
  std::uint64_t total_physical = 0;
  std::uint64_t available_physical = 0;
  std::uint64_t available_swap = 0;
  std::uint64_t available_address_space = 0;
};

MemoryStatus memory_status();

}  // namespace dv::platform
