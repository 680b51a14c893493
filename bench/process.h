// Running a program and taking its measure.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dv::bench {

inline constexpr const char* kOutputFile = "output";

struct Usage {
  double seconds = 0;      // by the clock, from start to exit
  double cpu_seconds = 0;  // user and system
  double peak_mb = 0;      // resident
};

// Runs `command` in `folder`, with its standard output in kOutputFile there. Throws unless it exits with 0.
Usage run_process(std::vector<std::string> command, const std::filesystem::path& folder,
                  const std::filesystem::path& input);

// Puts a file on the disk, so that no later run pays for writing it.
void settle(const std::filesystem::path& file);

}  // namespace dv::bench
