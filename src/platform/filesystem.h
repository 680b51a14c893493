// Files and folders by name. Paths are used exactly as given: translating a program's file names is the runtime's job.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace dv::platform {

// Follows symbolic links.
Result<FileInfo> file_info(const std::string& path);
// Of a link itself where the path ends in one.
Result<FileInfo> link_info(const std::string& path);
bool exists(const std::string& path);
bool is_folder(const std::string& path);
bool is_regular_file(const std::string& path);
bool is_writable(const std::string& path);
// A regular file that this user may run.
bool is_executable(const std::string& path);

// Never removes a folder.
Status remove_file(const std::string& path);

enum class Replace { no, yes };

// One atomic step. Replace::no fails with EEXIST when `to` is taken. Fails with EXDEV across devices.
Status rename_file(const std::string& from, const std::string& to, Replace replace);

enum class CopyMode { replace, append };

// Copies the contents. Two names of one file are refused with EEXIST, before anything is written.
Status copy_file(const std::string& from, const std::string& to, CopyMode mode = CopyMode::replace);

// Copies what follows the position of one open file to the position of another.
Status copy_contents(Handle from, Handle to);

// Gives a file of `File::open_unnamed` the name `path`, in the folder where it was made. Fails with EEXIST when the
// name is taken, and with EXDEV on another device.
Status link_unnamed(Handle file, const std::string& path);

Status set_permissions(const std::string& path, unsigned permissions);
// The permission bits that new files do not get.
unsigned creation_mask();

// While it lives, new files get no permission bits beyond their owner's; the mask before it comes back after.
class OwnerOnlyCreation {
 public:
  OwnerOnlyCreation();
  OwnerOnlyCreation(const OwnerOnlyCreation&) = delete;
  OwnerOnlyCreation& operator=(const OwnerOnlyCreation&) = delete;
  ~OwnerOnlyCreation();

  unsigned mask_before() const { return before_; }

 private:
  unsigned before_;
};

// Absolute, with symbolic links resolved. The file must exist.
Result<std::string> real_path(const std::string& path);

// What a symbolic link holds, as it holds it: relative to the link's folder unless it starts with "/".
Result<std::string> link_target(const std::string& path);

// The path itself if it exists; else the one existing path that differs from it only in ASCII case. Where an element
// has several such spellings there is no answer.
std::optional<std::string> find_ignoring_case(const std::string& path);
// The same for a path that was found missing just now, and is not looked at again as it stands.
std::optional<std::string> find_other_spelling(const std::string& path);

// The names in a folder, sorted by byte, "." and ".." among them.
Result<std::vector<std::string>> list_folder(const std::string& path);
Status make_folder(const std::string& path);
// Only an empty one.
Status remove_folder(const std::string& path);
// Puts the renames and removals made in the folder on the disk.
Status sync_folder(const std::string& path);
Result<std::string> current_folder();
Status change_folder(const std::string& path);

// An open folder, in which names are looked up as they stand: one that is empty, ".", ".." or has a "/" in it is
// refused with EINVAL, and a symbolic link is taken for itself, never for what it leads to. What is done in it stays in
// it even when the folder's path comes to lead elsewhere meanwhile.
class Folder {
 public:
  static Result<Folder> open(const std::string& path);

  static bool is_plain_name(std::string_view name);

  // With `no_follow`. What the open learns of the file's identity goes to `identity`, as `File::open` does.
  Result<File> open_file(std::string_view name, OpenMode mode, FileId* identity = nullptr) const;
  Result<FileInfo> info(std::string_view name) const;
  bool has(std::string_view name) const { return static_cast<bool>(info(name)); }
  // Never removes a folder.
  Status remove(std::string_view name) const;
  Status rename(std::string_view from, std::string_view to, Replace replace) const;
  Status sync() const { return file_.sync(); }

 private:
  explicit Folder(File file) : file_(std::move(file)) {}

  File file_;
};

struct DiskSpace {
  std::uint64_t total = 0;
  std::uint64_t free = 0;
};

Result<DiskSpace> disk_space(const std::string& path);

// A path cut after its last "/": `folder` keeps that slash and is empty for a bare name. Views into the argument.
struct PathParts {
  std::string_view folder;
  std::string_view name;
};

PathParts split_path(std::string_view path);
// With one "/" between them. An empty folder gives the name alone.
std::string join_path(std::string_view folder, std::string_view name);

}  // namespace dv::platform
