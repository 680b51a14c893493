// Running test code and built programs in other processes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/file.h"

namespace dv::test {

inline constexpr int kDefaultTimeoutMs = 30'000;

struct Outcome {
  int exit_code = -1;      // 128 plus the signal's number when a signal ended it
  int signal = 0;          // that signal, else 0
  bool timed_out = false;  // it was killed for taking too long
  std::string out;
  std::string err;
};

struct RunOptions {
  std::string input;                               // arrives through a pipe, followed by the end of the input
  std::map<std::string, std::string> environment;  // on top of ours
  int timeout_ms = kDefaultTimeoutMs;
};

// A forked copy of the test that runs `body` beside it and exits with what that answers, without exit handlers. Test
// assertions inside the body are lost: report through the exit code or the output. An escaping exception exits with 70.
// A child still running when this goes is killed.
//
// The child shares the files that are open at the fork, and with them their locks: fork first, then open.
class Child {
 public:
  explicit Child(const std::function<int()>& body, const RunOptions& options = {});
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();

  int id() const { return id_; }
  void send_signal(int signal) const;
  // Wait for the end, or bring it about with SIGKILL.
  Outcome wait();
  Outcome kill();

 private:
  int id_ = 0;
  int timeout_ms_;
  platform::File out_;
  platform::File err_;
};

// Lets one process wait until another has got somewhere. Make it before the fork. Each `notify` ends one `wait`.
class Event {
 public:
  Event();

  void notify() const;
  // False when the time ran out.
  bool wait(int timeout_ms = kDefaultTimeoutMs) const;

 private:
  platform::File counter_;
};

Outcome run_in_child(const std::function<int()>& body, const RunOptions& options = {});

// Waits until another process has made the file. False when the time ran out.
bool file_appears(const std::string& path, int timeout_ms = kDefaultTimeoutMs);

// Lets this process map `room` bytes more than it has mapped now, for a child that must show that it stays small.
// False when the limit could not be set.
bool limit_memory_growth(size_t room);

// The path of a program that was built beside the test executable.
std::string built_program(const std::string& name);
// Runs a built program, or the one at `program` if that holds a "/", in the current folder.
Outcome run_program(const std::string& program, const std::vector<std::string>& arguments = {},
                    const RunOptions& options = {});

}  // namespace dv::test
