// Open files. A Handle names one; a File also owns it. Every descriptor made here is close-on-exec and above 2, so it
// neither leaks into child processes nor passes for a standard stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/result.h"

namespace dv::platform {

// Permission bits of a new file, before the process's creation mask is taken off.
inline constexpr unsigned kDefaultPermissions = 0666;

enum class Access { read = 0, write = 1, read_write = 2 };
enum class Origin { start = 0, current = 1, end = 2 };

struct OpenMode {
  Access access = Access::read;
  bool create = false;
  bool truncate = false;
  bool exclusive = false;  // with `create`: fail with EEXIST when the name is taken
  bool append = false;
  bool regular_only = false;  // refuse anything but a plain file (a folder too) with kNotRegularFile, never waiting
  bool no_follow = false;     // refuse a symbolic link with ELOOP rather than open what it leads to
  unsigned permissions = kDefaultPermissions;
};

// The mode as the system's flags, for traces.
int open_flags(const OpenMode& mode);

// Equal for all names and descriptors of one file.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  bool operator==(const FileId&) const = default;
};

enum class FileKind { regular, folder, other };

struct FileInfo {
  FileId id;
  FileKind kind = FileKind::other;
  unsigned mode = 0;        // type and permission bits
  std::uint32_t group = 0;  // that owns it
  std::int64_t size = 0;
  std::uint32_t links = 0;    // the names that the file has
  std::int64_t modified = 0;  // the times are Unix seconds
  std::int64_t accessed = 0;
  std::int64_t created = 0;  // 0 where the file system does not record it

  bool is_regular() const { return kind == FileKind::regular; }
  bool is_folder() const { return kind == FileKind::folder; }
  unsigned permissions() const { return mode & 07777; }
};

// The outcome of a read or a write. A count short of the request with no error is the end of the file.
struct [[nodiscard]] Transfer {
  std::size_t count = 0;
  int error = 0;

  bool moved(std::size_t wanted) const { return count == wanted; }
};

// A descriptor that somebody else owns. Calls on one that is not open fail with EBADF.
class Handle {
 public:
  constexpr Handle() = default;
  constexpr explicit Handle(int descriptor) : descriptor_(descriptor) {}

  constexpr int descriptor() const { return descriptor_; }
  constexpr bool is_open() const { return descriptor_ >= 0; }

  // At the file position. `read` answers what a pipe or terminal has ready; a regular file fills the buffer.
  Transfer read(void* buffer, std::size_t size) const;
  Transfer write(const void* data, std::size_t size) const;
  Transfer write(std::string_view data) const { return write(data.data(), data.size()); }
  Result<std::string> read_to_end() const;

  // At an offset, leaving the file position alone. They stop only at an error or the end of the file.
  Transfer read_at(std::int64_t offset, void* buffer, std::size_t size) const;
  // One read at an offset, for a caller that can do with less. It ends at the end of a regular file, and else may end
  // sooner.
  Transfer read_once_at(std::int64_t offset, void* buffer, std::size_t size) const;
  Transfer write_at(std::int64_t offset, const void* data, std::size_t size) const;
  Transfer write_at(std::int64_t offset, std::string_view data) const {
    return write_at(offset, data.data(), data.size());
  }

  // Answers the new position.
  Result<std::int64_t> seek(std::int64_t offset, Origin origin = Origin::start) const;
  Result<std::int64_t> size() const;
  Result<FileInfo> info() const;
  Result<FileId> identity() const;

  Status truncate(std::int64_t size) const;
  // Sets the disk's room aside for the `size` bytes from `offset` on, leaving the file's size alone, so that a write
  // of them later cannot find the disk full. `give_back` returns the `size` bytes of room past `end`, the end of the
  // file.
  Status reserve(std::int64_t offset, std::int64_t size) const;
  Status give_back(std::int64_t end, std::int64_t size) const;
  // Returns once the data is on the disk. Pipes and devices have nothing to sync, and succeed.
  Status sync() const;
  Status set_permissions(unsigned permissions) const;

 protected:
  int descriptor_ = -1;
};

// Closes its descriptor, which releases its locks, when it goes. Call `close` where a late write error matters.
class File : public Handle {
 public:
  File() = default;
  // Takes over an open descriptor.
  explicit File(int descriptor) : Handle(descriptor) {}
  File(File&& other) noexcept : Handle(other.release()) {}
  File& operator=(File&& other) noexcept;
  ~File();

  // The path is used as it stands. A folder is refused with EISDIR, or as `regular_only` asks. What the open learns of
  // the file's identity goes to `identity` where one is given, so that the caller need not ask again; it stays as it
  // was when none was learnt.
  static Result<File> open(const std::string& path, const OpenMode& mode = {}, FileId* identity = nullptr);
  // A read-write file without a name, gone when closed. An empty `folder` means the system's temporary one.
  static Result<File> open_anonymous(const std::string& folder = {});
  // The same in `folder`, where `link_unnamed` can give it a name. Fails with EOPNOTSUPP where the file system cannot.
  static Result<File> open_unnamed(const std::string& folder, unsigned permissions);

  // The descriptor is gone even when this fails. Closing a closed File succeeds.
  Status close();
  // Gives the descriptor up, still open.
  int release() { return std::exchange(descriptor_, -1); }
};

Result<std::string> read_whole_file(const std::string& path);

}  // namespace dv::platform
