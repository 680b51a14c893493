// Scratch files for tests. The helpers throw when the system lets them down, which fails the test.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dv::test {

// A new empty folder that is the current one while this lives, and is then removed with all it holds.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  // Absolute, without a closing "/".
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string before_;
  int owner_;
};

std::string read_file(const std::string& path);
// Creates missing folders on the way.
void write_file(const std::string& path, std::string_view contents);
// An executable /bin/sh script with this body.
void write_script(const std::string& path, std::string_view body);
bool file_exists(const std::string& path);
// Sorted, without "." and "..".
std::vector<std::string> file_names(const std::string& folder = ".");
// How many descriptors this process has open.
int open_descriptor_count();

}  // namespace dv::test
