// Advisory byte-range locks.
//
// A lock belongs to the open file it was set through, not to the process: two opens of one file exclude each other even
// within a process, and closing one leaves the other's locks alone. Locks go when their File closes or the process
// dies.
//
// The kernel merges the ranges of one owner, so this layer remembers each range as it was asked for. A byte stays
// locked, at the strongest kind, while any held range covers it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/file.h"

namespace dv::platform {

// A shared (read) lock needs a file open for reading, an exclusive (write) lock one open for writing; else EBADF.
enum class LockKind { shared, exclusive };
enum class Wait { no, yes };

// How far a range of length 0 reaches beyond the size that the file has at the time of the call.
inline constexpr std::int64_t kOpenEndedReach = 10 * 1024 * 1024;

// A negative length means the bytes before `start`. What lies before the start of the file is cut off, and a range of
// which nothing is left is refused with EINVAL. Ranges may lie beyond the end of the file.
struct ByteRange {
  std::int64_t start = 0;
  std::int64_t length = 1;

  bool operator==(const ByteRange&) const = default;
};

struct Lock {
  ByteRange range;
  LockKind kind = LockKind::shared;

  bool operator==(const Lock&) const = default;
};

// Fails with EAGAIN when another owner is in the way, and then nothing has changed. Locking a range that is already
// held converts it to `kind` without a gap; it does not count twice.
Status lock(Handle file, ByteRange range, LockKind kind, Wait wait = Wait::no);

// Releases the held range that was locked with just this start and length. When there is none it does nothing.
Status unlock(Handle file, ByteRange range);
Status unlock_all(Handle file);

// A lock of another owner that would refuse this request, if any; its range may be several neighbours merged. The query
// takes nothing, does not see the file's own locks, and works for both kinds however the file was opened.
Result<std::optional<Lock>> conflicting_lock(Handle file, ByteRange range, LockKind kind);
// True when the query works and finds nothing in the way.
bool can_lock(Handle file, ByteRange range, LockKind kind);

// The file's own locks: all of them, and the strongest on one byte.
std::vector<Lock> held_locks(Handle file);
std::optional<LockKind> held_lock_at(Handle file, std::int64_t offset);

}  // namespace dv::platform
