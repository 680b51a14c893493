// A stand-in for the system's print command.
#pragma once

#include <string>
#include <vector>

namespace dv::test {

// Puts a recording `lp` first on PATH while it lives. It keeps its records under "lp.d" in the current folder.
class FakeLp {
 public:
  struct Job {
    std::string arguments;  // each between square brackets: "[-o][raw]"
    std::string data;

    bool operator==(const Job&) const = default;
  };

  explicit FakeLp(int exit_code = 0);
  FakeLp(const FakeLp&) = delete;
  FakeLp& operator=(const FakeLp&) = delete;
  ~FakeLp();

  // In the order they were started.
  std::vector<Job> jobs() const;

 private:
  std::string folder_;
  std::string path_before_;
};

}  // namespace dv::test
