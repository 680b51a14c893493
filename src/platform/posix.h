// What the files of this layer share. Not for use outside it.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <string_view>

#include "platform/fault_injection.h"
#include "platform/file.h"

namespace dv::platform::posix {

inline Status last_error() { return Status(errno); }

// For calls that answer -1 and set errno.
inline Status status_of(long result) { return result < 0 ? last_error() : Status(); }

template <class Call>
auto retry(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

// A call that changes the disk, and that a test may make fail.
template <class Call>
Status change_disk(DiskOperations operation, Call call) {
  if (const FaultPlan* fault = FaultInjection::strike(operation)) return Status(fault->error);
  return status_of(retry(call));
}

// Takes the result of a call that made a close-on-exec descriptor, and moves it above the standard streams.
Result<File> adopt(int descriptor);

Result<FileInfo> describe(int descriptor, const char* path, int flags);

// `File::open` of a path relative to an open folder, or to the current one with AT_FDCWD.
Result<File> open_at(int folder, const char* path, const OpenMode& mode, FileId* identity);

// The descriptor is being closed, and its number may soon mean another file.
void forget_locks(int descriptor);

bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace dv::platform::posix
