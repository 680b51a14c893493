#include "platform/file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/filesystem.h"
#include "platform/posix.h"
#include "platform/system.h"

namespace dv::platform {
namespace {

using posix::last_error;
using posix::retry;

// Repeats `step(bytes done, bytes left)` until all are moved, it fails, or it moves nothing.
template <class Step>
Transfer transfer_all(std::size_t size, Step step) {
  Transfer done;
  while (done.count < size) {
    const ssize_t moved = retry([&] { return step(done.count, size - done.count); });
    if (moved < 0) done.error = errno;
    if (moved <= 0) break;
    done.count += static_cast<std::size_t>(moved);
  }
  return done;
}

template <class Step>
Transfer write_all(int descriptor, std::size_t size, Step step) {
  const FaultPlan* fault = descriptor > STDERR_FILENO ? FaultInjection::strike(kWrites) : nullptr;
  if (fault != nullptr) {
    return {fault->effect == FaultEffect::tear ? transfer_all(size / 2, step).count : 0, fault->error};
  }
  Transfer done = transfer_all(size, step);
  if (done.count < size && done.error == 0) done.error = EIO;
  return done;
}

std::string temporary_folder() {
  const std::string folder = get_env("TMPDIR").value_or("");
  return folder.empty() ? "/tmp" : folder;
}

}  // namespace

int open_flags(const OpenMode& mode) {
  constexpr int kAccessFlags[] = {O_RDONLY, O_WRONLY, O_RDWR};
  int flags = kAccessFlags[static_cast<int>(mode.access)] | O_CLOEXEC | O_NOCTTY;
  if (mode.create) flags |= O_CREAT;
  if (mode.truncate) flags |= O_TRUNC;
  if (mode.exclusive) flags |= O_EXCL;
  if (mode.append) flags |= O_APPEND;
  if (mode.no_follow) flags |= O_NOFOLLOW;
  return flags;
}

Transfer Handle::read(void* buffer, std::size_t size) const {
  const ssize_t count = retry([&] { return ::read(descriptor_, buffer, size); });
  if (count < 0) return {0, errno};
  return {static_cast<std::size_t>(count), 0};
}

Transfer Handle::write(const void* data, std::size_t size) const {
  return write_all(descriptor_, size, [&](std::size_t done, std::size_t left) {
    return ::write(descriptor_, static_cast<const char*>(data) + done, left);
  });
}

Result<std::string> Handle::read_to_end() const {
  std::string contents;
  char block[64 * 1024];
  for (;;) {
    const Transfer got = read(block, sizeof block);
    if (got.error != 0) return Status(got.error);
    if (got.count == 0) return contents;
    contents.append(block, got.count);
  }
}

Transfer Handle::read_at(std::int64_t offset, void* buffer, std::size_t size) const {
  return transfer_all(size, [&](std::size_t done, std::size_t left) {
    return ::pread(descriptor_, static_cast<char*>(buffer) + done, left, offset + static_cast<off_t>(done));
  });
}

Transfer Handle::read_once_at(std::int64_t offset, void* buffer, std::size_t size) const {
  const ssize_t count = retry([&] { return ::pread(descriptor_, buffer, size, offset); });
  if (count < 0) return {0, errno};
  return {static_cast<std::size_t>(count), 0};
}

Transfer Handle::write_at(std::int64_t offset, const void* data, std::size_t size) const {
  return write_all(descriptor_, size, [&](std::size_t done, std::size_t left) {
    return ::pwrite(descriptor_, static_cast<const char*>(data) + done, left, offset + static_cast<off_t>(done));
  });
}

Result<std::int64_t> Handle::seek(std::int64_t offset, Origin origin) const {
  constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  const off_t position = ::lseek(descriptor_, offset, kWhence[static_cast<int>(origin)]);
  if (position < 0) return last_error();
  return position;
}

Result<std::int64_t> Handle::size() const {
  struct stat status {};
  if (::fstat(descriptor_, &status) < 0) return last_error();
  return status.st_size;
}

Result<FileInfo> Handle::info() const {
  if (!is_open()) return Status(EBADF);
  return posix::describe(descriptor_, "", AT_EMPTY_PATH);
}

Result<FileId> Handle::identity() const {
  const auto found = info();
  if (!found) return found.status();
  return found->id;
}

Status Handle::truncate(std::int64_t size) const {
  return posix::change_disk(kTruncates, [&] { return ::ftruncate(descriptor_, size); });
}

Status Handle::reserve(std::int64_t offset, std::int64_t size) const {
  return posix::change_disk(kReservations, [&] { return ::fallocate(descriptor_, FALLOC_FL_KEEP_SIZE, offset, size); });
}

// Not among the operations whose faults a test chooses: past the end of the file it changes no byte. Some file systems
// give back what lies there when a hole is punched, others when the file is cut at its own size.
Status Handle::give_back(std::int64_t end, std::int64_t size) const {
  constexpr int kMode = FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE;
  const Status punched = posix::status_of(retry([&] { return ::fallocate(descriptor_, kMode, end, size); }));
  const Status cut = posix::status_of(retry([&] { return ::ftruncate(descriptor_, end); }));
  return punched ? cut : punched;
}

Status Handle::sync() const {
  const Status status = posix::change_disk(kSyncs, [&] { return ::fdatasync(descriptor_); });
  return status.error() == EINVAL ? Status() : status;
}

Status Handle::set_permissions(unsigned permissions) const {
  return posix::status_of(retry([&] { return ::fchmod(descriptor_, permissions); }));
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    (void)close();
    descriptor_ = other.release();
  }
  return *this;
}

File::~File() { (void)close(); }

Result<File> posix::open_at(int folder, const char* path, const OpenMode& mode, FileId* identity) {
  // Opening a FIFO waits for its other end unless it is asked not to.
  const int waits = mode.regular_only ? O_NONBLOCK : 0;
  auto file = posix::adopt(retry([&] { return ::openat(folder, path, open_flags(mode) | waits, mode.permissions); }));
  // ENXIO is what a FIFO without a reader, or a device without its hardware, answers a writer that does not wait, and
  // EISDIR what a folder answers a writer: neither is a plain file.
  if (!file && mode.regular_only && (file.error() == ENXIO || file.error() == EISDIR)) return Status(kNotRegularFile);
  if (!file) return file;
  // The system itself refuses to open a folder for writing. So only a reader, or whoever wants to know more of what
  // was opened, has to ask for its status.
  if (mode.access != Access::read && !mode.regular_only && identity == nullptr) return file;
  const auto info = file->info();
  if (info && info->is_folder()) return Status(mode.regular_only ? kNotRegularFile : EISDIR);
  if (info && identity != nullptr) *identity = info->id;
  if (!mode.regular_only) return file;
  if (!info) return info.status();
  if (info->kind != FileKind::regular) return Status(kNotRegularFile);
  // The status flags are those asked for, so no call is needed to learn them: all that goes is the one not to wait.
  if (::fcntl(file->descriptor(), F_SETFL, open_flags(mode)) < 0) return last_error();
  return file;
}

Result<File> File::open(const std::string& path, const OpenMode& mode, FileId* identity) {
  return posix::open_at(AT_FDCWD, path.c_str(), mode, identity);
}

Result<File> File::open_anonymous(const std::string& folder) {
  std::string path = join_path(folder.empty() ? temporary_folder() : folder, "dv").append(6, 'X');
  const int descriptor = ::mkostemp(path.data(), O_CLOEXEC);
  if (descriptor >= 0) ::unlink(path.c_str());
  return posix::adopt(descriptor);
}

Result<File> File::open_unnamed(const std::string& folder, unsigned permissions) {
  auto file = posix::adopt(retry(
      [&] { return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, permissions); }));
  // Older kernels and some file systems take the flag for a plain open of the folder, which a write refuses.
  if (!file && (file.error() == EISDIR || file.error() == EINVAL)) return Status(EOPNOTSUPP);
  return file;
}

Status File::close() {
  if (!is_open()) return {};
  posix::forget_locks(descriptor_);
  // An interrupted close has still closed: repeating it could hit somebody else's file.
  const Status status = posix::status_of(::close(release()));
  return status.error() == EINTR ? Status() : status;
}

Result<std::string> read_whole_file(const std::string& path) {
  const auto file = File::open(path);
  if (!file) return file.status();
  return file->read_to_end();
}

}  // namespace dv::platform
