#include "platform/posix.h"

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace dv::platform {

std::string error_text(int error) { return error == kNotRegularFile ? "Not a regular file" : std::strerror(error); }

namespace posix {

Result<File> adopt(int descriptor) {
  if (descriptor < 0) return last_error();
  File file(descriptor);
  if (descriptor > STDERR_FILENO) return file;
  const int moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (moved < 0) return last_error();
  return File(moved);
}

Result<FileInfo> describe(int descriptor, const char* path, int flags) {
  struct statx status {};
  if (retry([&] { return ::statx(descriptor, path, flags, STATX_BASIC_STATS | STATX_BTIME, &status); }) < 0) {
    return last_error();
  }
  FileInfo info;
  info.id = {makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino};
  if (S_ISREG(status.stx_mode)) info.kind = FileKind::regular;
  if (S_ISDIR(status.stx_mode)) info.kind = FileKind::folder;
  info.mode = status.stx_mode;
  info.group = status.stx_gid;
  info.size = static_cast<std::int64_t>(status.stx_size);
  info.links = status.stx_nlink;
  info.modified = status.stx_mtime.tv_sec;
  info.accessed = status.stx_atime.tv_sec;
  if ((status.stx_mask & STATX_BTIME) != 0) info.created = status.stx_btime.tv_sec;
  return info;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  const auto folded = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return std::ranges::equal(a, b, {}, folded, folded);
}

}  // namespace posix
}  // namespace dv::platform
