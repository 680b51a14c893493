#include "support/files.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/file.h"

namespace dv::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() : before_(fs::current_path()), owner_(::getpid()) {
  std::string pattern = (fs::temp_directory_path() / "dvtest-").string().append(6, 'X');
  if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), pattern);
  path_ = fs::canonical(pattern);
  fs::current_path(path_);
}

TempFolder::~TempFolder() {
  if (::getpid() != owner_) return;  // a forked child leaves the folder to its parent
  std::error_code ignored;
  fs::current_path(before_, ignored);
  fs::remove_all(path_, ignored);
}

std::string read_file(const std::string& path) {
  const auto contents = platform::read_whole_file(path);
  if (!contents) throw std::system_error(contents.error(), std::generic_category(), path);
  return *contents;
}

void write_file(const std::string& path, std::string_view contents) {
  if (const fs::path folder = fs::path(path).parent_path(); !folder.empty()) fs::create_directories(folder);
  std::ofstream file(path, std::ios::binary);
  file << contents << std::flush;
  if (!file) throw std::system_error(errno, std::generic_category(), path);
}

void write_script(const std::string& path, std::string_view body) {
  write_file(path, "#!/bin/sh\n" + std::string(body) + "\n");
  fs::permissions(path, fs::perms::owner_all);
}

bool file_exists(const std::string& path) { return fs::exists(path); }

std::vector<std::string> file_names(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

int open_descriptor_count() {
  return static_cast<int>(file_names("/proc/self/fd").size()) - 1;  // less the one that listed them
}

}  // namespace dv::test
