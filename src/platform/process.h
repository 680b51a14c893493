// Child processes. A child starts with the default reaction to every signal and none of our files but its three
// standard streams. Buffered output is flushed before it starts, so that what it prints comes after ours.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace dv::platform {

// Where a child's standard stream leads.
enum class Redirect { inherit, null, pipe };

struct Command {
  // The program, then its arguments, each passed as it stands. A program without "/" is searched along PATH.
  std::vector<std::string> arguments;
  Redirect input = Redirect::inherit;
  Redirect output = Redirect::inherit;
  Redirect errors = Redirect::inherit;
};

// The command that has /bin/sh run `line`. Only for text that is meant to be a shell command.
Command shell_command(std::string line);

// A child that a signal ended has this plus the signal's number as its exit code, as in the shell.
inline constexpr int kSignalExitBase = 128;

// A child that is dropped without `wait` runs on, and is reaped by a later start or `reap_children`.
class Process {
 public:
  Process() = default;
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  ~Process();

  // Fails with ENOENT when there is no such program.
  static Result<Process> start(const Command& command);

  int id() const { return id_; }

  // Our ends of the streams that were redirected to a pipe.
  File& input() { return input_; }
  File& output() { return output_; }
  File& errors() { return errors_; }

  // Closes `input`, waits for the end and answers the exit code. Drain the output pipes first.
  Result<int> wait();

 private:
  void abandon();

  int id_ = 0;
  File input_;
  File output_;
  File errors_;
};

// Starts the command and waits for its exit code.
Result<int> run(const Command& command);

// Collects dropped children that have ended. Never waits.
void reap_children();

// The folders of PATH, in order, without the empty ones.
std::vector<std::string> search_path();
// The first executable file of that name along PATH.
std::optional<std::string> find_on_path(std::string_view name);

}  // namespace dv::platform
