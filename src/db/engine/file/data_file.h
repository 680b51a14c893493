// The open table, memo and index files of this process. A file is known by its identity on disk, not by its name.
// Every open has a descriptor, and so locks, of its own: closing one leaves the others alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/mapping.h"

namespace dv {

// Owns its descriptor. The routines that write raise 104 when they fail; those that read leave a short count to the
// caller. `caller` names the routine in the message.
class DataFile {
 public:
  DataFile() = default;
  // An opener that has learnt the file's identity hands it over; without it, it is asked for.
  DataFile(platform::File file, std::string path, platform::Access access, const platform::FileId& id = {});
  // A file that an exclusive create has made just now, which no other descriptor can have open: its identity is asked
  // for only once something needs it, and many such files go again unasked.
  static DataFile made_here(platform::File file, std::string path, platform::Access access);
  DataFile(DataFile&&) = default;
  DataFile& operator=(DataFile&& other) noexcept;
  ~DataFile();

  bool is_open() const { return file_.is_open(); }
  platform::Handle handle() const { return file_; }
  int number() const { return is_open() ? file_.descriptor() : 0; }  // as programs and traces see it
  const platform::FileId& id() const;
  const std::string& path() const { return path_; }
  // Whether the path leads to this very file. False when it is closed.
  bool is_at(const std::string& path) const;
  bool is_still_named() const { return is_at(path_); }
  void renamed(std::string path) { path_ = std::move(path); }

  // For a large file that nobody else may change while it is open here, of `size` bytes now: from now on scattered
  // reads of those bytes come from memory, without a system call. Every truncation must then go through `truncate`.
  void map_for_reading(int64_t size);
  bool is_mapped() const { return !mapped_.is_empty(); }
  platform::Status truncate(int64_t size);

  // A read that is `scattered` takes a few bytes that have nothing to do with the last ones. Only such reads go through
  // the view, so that reading a file from end to end never holds the whole of it in memory.
  enum class Reading { in_turn, scattered };
  platform::Transfer read(int64_t offset, void* buffer, size_t size, Reading reading = Reading::in_turn) const;
  // Raises 103 unless all of it was read.
  bool read_all(int64_t offset, void* buffer, size_t size, const char* caller,
                Reading reading = Reading::in_turn) const;

  bool write(int64_t offset, std::string_view bytes, const char* caller);
  // `write` over bytes that are in use. What a failure has got out is put back from `before`, if the disk allows.
  bool overwrite(int64_t offset, std::string_view bytes, std::string_view before, const char* caller);
  // For a caller that has to put things right before the error block runs: `write` in two steps.
  platform::Transfer try_write(int64_t offset, std::string_view bytes);
  void report_write(int64_t offset, size_t size, int error, const char* caller) const;
  // The failure of `overwrite`, after a `try_write` of `size` bytes that got only `put.count` out.
  void undo_write(int64_t offset, size_t size, std::string_view before, platform::Transfer put, const char* caller);

  // Puts on the disk what was written through this object since the last sync, if anything was.
  bool sync();
  void mark_synced() { unsynced_ = false; }

  platform::Status close();

 private:
  platform::File file_;
  std::string path_;
  // Unknown only for a file made here, until it is needed. One closed before that has none.
  mutable std::optional<platform::FileId> id_ = platform::FileId{};
  bool unsynced_ = false;
  mutable platform::MappedView mapped_;
};

// A file smaller than this takes few reads to go through, and a view of it would save little. Tests lower it.
inline int64_t least_mapped_size = int64_t{16} << 20;

// What an open does about a file that this process has open already.
enum class WhenOpen { accept = 0, warn = 1, refuse = 2 };

// Looks for the file as the file layer does, along SET PATH too. Fails with EBUSY when it refuses.
platform::Result<DataFile> diOpenFile(std::string_view name, platform::Access access, WhenOpen when_open);

// Raises 102 after a failure. The file is closed all the same.
bool diCloseFile(DataFile& file);

// The other descriptors through which this process has the same file open.
std::vector<platform::Handle> other_handles_of(platform::Handle file);

}  // namespace dv
