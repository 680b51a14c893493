#include "platform/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/posix.h"

namespace dv::platform {
namespace {

using posix::last_error;
using posix::retry;
using posix::status_of;

// The answer of a call that allocates its text, or fails with null.
Result<std::string> take_text(char* text) {
  if (text == nullptr) return last_error();
  const std::unique_ptr<char, decltype(&std::free)> owner(text, std::free);
  return std::string(text);
}

int rename_without_replacing_at(int folder, const char* from, const char* to) {
  const int result = ::renameat2(folder, from, folder, to, RENAME_NOREPLACE);
  if (result == 0 || (errno != EINVAL && errno != ENOSYS)) return result;
  // Some network file systems lack that flag. Making a link refuses a taken name just as surely.
  return ::linkat(folder, from, folder, to, 0) < 0 ? -1 : ::unlinkat(folder, from, 0);
}

Status rename_at(int folder, const char* from, const char* to, Replace replace) {
  return posix::change_disk(kRenames, [&] {
    return replace == Replace::yes ? ::renameat(folder, from, folder, to)
                                   : rename_without_replacing_at(folder, from, to);
  });
}

// How much of the path, up to one of its slashes, leads to a folder as it stands; 0 for none. Whatever leads to a
// folder is there too, so the folders are tried from the deepest up: it is mostly the last of them that may be missing.
size_t existing_folders_length(const std::string& path) {
  for (size_t end = path.rfind('/'); end != std::string::npos && end > 0; end = path.rfind('/', end - 1)) {
    if (path[end - 1] != '/' && exists(path.substr(0, end))) return end;
  }
  return 0;
}

std::optional<std::string> only_spelling_in(const std::string& folder, std::string_view name) {
  std::vector<std::string> names = list_folder(folder.empty() ? "." : folder).value_or({});
  std::erase_if(names, [&](const std::string& entry) { return !posix::equal_ignoring_case(entry, name); });
  if (names.size() != 1) return std::nullopt;
  return names.front();
}

}  // namespace

Result<FileInfo> file_info(const std::string& path) { return posix::describe(AT_FDCWD, path.c_str(), 0); }

Result<FileInfo> link_info(const std::string& path) {
  return posix::describe(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW);
}

bool exists(const std::string& path) { return static_cast<bool>(file_info(path)); }

bool is_folder(const std::string& path) { return file_info(path).value_or({}).is_folder(); }

bool is_regular_file(const std::string& path) { return file_info(path).value_or({}).is_regular(); }

bool is_writable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

bool is_executable(const std::string& path) { return is_regular_file(path) && ::access(path.c_str(), X_OK) == 0; }

Status remove_file(const std::string& path) {
  return posix::change_disk(kRemovals, [&] { return ::unlink(path.c_str()); });
}

Status rename_file(const std::string& from, const std::string& to, Replace replace) {
  return rename_at(AT_FDCWD, from.c_str(), to.c_str(), replace);
}

Status copy_file(const std::string& from, const std::string& to, CopyMode mode) {
  const auto source = File::open(from);
  if (!source) return source.status();
  auto target = File::open(to, {.access = Access::write, .create = true, .append = mode == CopyMode::append});
  if (!target) return target.status();

  const auto source_id = source->identity();
  const auto target_info = target->info();
  if (!source_id) return source_id.status();
  if (!target_info) return target_info.status();
  if (*source_id == target_info->id) return Status(EEXIST);

  if (mode == CopyMode::replace && target_info->is_regular()) {
    if (const Status emptied = target->truncate(0); !emptied) return emptied;
  }
  if (const Status copied = copy_contents(*source, *target); !copied) return copied;
  return target->close();
}

Status copy_contents(Handle from, Handle to) {
  std::vector<char> block(256 * 1024);
  for (;;) {
    const Transfer got = from.read(block.data(), block.size());
    if (got.count == 0) return Status(got.error);
    if (const Transfer put = to.write(block.data(), got.count); put.error != 0) return Status(put.error);
  }
}

// Through the kernel's name of the open file: a link from the descriptor itself asks for a privilege.
Status link_unnamed(Handle file, const std::string& path) {
  const std::string open_name = "/proc/self/fd/" + std::to_string(file.descriptor());
  return posix::change_disk(
      kRenames, [&] { return ::linkat(AT_FDCWD, open_name.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW); });
}

Status set_permissions(const std::string& path, unsigned permissions) {
  return status_of(retry([&] { return ::chmod(path.c_str(), permissions); }));
}

unsigned creation_mask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The first call answers the mask before it; a second keeps the owner's bits that it masked, where it masked any.
OwnerOnlyCreation::OwnerOnlyCreation() : before_(::umask(S_IRWXG | S_IRWXO)) {
  if ((before_ & S_IRWXU) != 0) ::umask(before_ | S_IRWXG | S_IRWXO);
}

OwnerOnlyCreation::~OwnerOnlyCreation() { ::umask(before_); }

// The kernel names an open file by its one true path, in three calls however deep it lies; resolving the path ourselves
// costs a call for each of its folders. Without /proc, or for a file removed meanwhile, resolving it is what is left.
Result<std::string> real_path(const std::string& path) {
  constexpr std::string_view kRemoved = " (deleted)";
  if (const auto file = posix::adopt(retry([&] { return ::open(path.c_str(), O_PATH | O_CLOEXEC); }))) {
    const auto name = link_target("/proc/self/fd/" + std::to_string(file->descriptor()));
    if (name && name->starts_with('/') && !name->ends_with(kRemoved)) return *name;
  } else if (file.error() == ENOENT) {
    return file.status();
  }
  return take_text(::realpath(path.c_str(), nullptr));
}

Result<std::string> link_target(const std::string& path) {
  std::string target(64, '\0');
  for (;;) {
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return last_error();
    if (static_cast<size_t>(length) < target.size()) return target.substr(0, static_cast<size_t>(length));
    target.resize(target.size() * 2);
  }
}

std::optional<std::string> find_ignoring_case(const std::string& path) {
  if (exists(path)) return path;
  return find_other_spelling(path);
}

std::optional<std::string> find_other_spelling(const std::string& path) {
  const size_t existing = existing_folders_length(path);
  std::string found;
  for (std::string_view rest = path; !rest.empty();) {
    const std::string_view element = rest.substr(0, rest.find('/'));
    const size_t end = path.size() - rest.size() + element.size();
    const std::string as_written = found + std::string(element);
    // Of the path as it stands, what leads to the existing folders is there and the rest is known to be missing.
    const bool unchanged = path.compare(0, end, as_written) == 0;
    if (element.empty() || (unchanged ? end <= existing : exists(as_written))) {
      found += element;
    } else if (const auto spelling = only_spelling_in(found, element)) {
      found += *spelling;
    } else {
      return std::nullopt;
    }
    if (element.size() == rest.size()) break;
    found += '/';
    rest.remove_prefix(element.size() + 1);
  }
  if (!exists(found)) return std::nullopt;
  return found;
}

// Read straight from the folder's descriptor: the library's way of opening a folder for reading asks for its status
// too, which tells nothing here.
Result<std::vector<std::string>> list_folder(const std::string& path) {
  constexpr std::size_t kBlockSize = 32 * 1024;
  const auto folder =
      posix::adopt(retry([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC); }));
  if (!folder) return folder.status();
  std::vector<std::string> names;
  const auto block = std::make_unique_for_overwrite<char[]>(kBlockSize);
  for (;;) {
    const ssize_t got = retry([&] { return ::getdents64(folder->descriptor(), block.get(), kBlockSize); });
    // A folder removed while it is open ends there.
    if (got < 0 && errno != ENOENT) return last_error();
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(block.get() + at);
      names.emplace_back(entry->d_name);
      at += entry->d_reclen;
    }
  }
  std::ranges::sort(names);
  return names;
}

Status make_folder(const std::string& path) { return status_of(::mkdir(path.c_str(), ACCESSPERMS)); }

Status remove_folder(const std::string& path) {
  return posix::change_disk(kRemovals, [&] { return ::rmdir(path.c_str()); });
}

Status sync_folder(const std::string& path) {
  const char* name = path.empty() ? "." : path.c_str();
  const auto folder = posix::adopt(retry([&] { return ::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
  return folder ? folder->sync() : folder.status();
}

Result<Folder> Folder::open(const std::string& path) {
  const char* name = path.empty() ? "." : path.c_str();
  auto folder = posix::adopt(retry([&] { return ::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
  if (!folder) return folder.status();
  return Folder(std::move(*folder));
}

bool Folder::is_plain_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == name.npos && name.find('\0') == name.npos;
}

Result<File> Folder::open_file(std::string_view name, OpenMode mode, FileId* identity) const {
  if (!is_plain_name(name)) return Status(EINVAL);
  mode.no_follow = true;
  return posix::open_at(file_.descriptor(), std::string(name).c_str(), mode, identity);
}

Result<FileInfo> Folder::info(std::string_view name) const {
  if (!is_plain_name(name)) return Status(EINVAL);
  return posix::describe(file_.descriptor(), std::string(name).c_str(), AT_SYMLINK_NOFOLLOW);
}

Status Folder::remove(std::string_view name) const {
  if (!is_plain_name(name)) return Status(EINVAL);
  return posix::change_disk(kRemovals, [&] { return ::unlinkat(file_.descriptor(), std::string(name).c_str(), 0); });
}

Status Folder::rename(std::string_view from, std::string_view to, Replace replace) const {
  if (!is_plain_name(from) || !is_plain_name(to)) return Status(EINVAL);
  return rename_at(file_.descriptor(), std::string(from).c_str(), std::string(to).c_str(), replace);
}

Result<std::string> current_folder() { return take_text(::getcwd(nullptr, 0)); }

Status change_folder(const std::string& path) { return status_of(::chdir(path.c_str())); }

Result<DiskSpace> disk_space(const std::string& path) {
  struct statvfs disk {};
  if (retry([&] { return ::statvfs(path.c_str(), &disk); }) < 0) return last_error();
  return DiskSpace{disk.f_blocks * disk.f_frsize, disk.f_bavail * disk.f_frsize};
}

PathParts split_path(std::string_view path) {
  const std::size_t name_start = path.rfind('/') + 1;  // 0 when there is no slash
  return {path.substr(0, name_start), path.substr(name_start)};
}

std::string join_path(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  return path.append(name);
}

}  // namespace dv::platform
