// Reading, writing and syncing open files, with the runtime's retries, errors and traces.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/trace/trace.h"
#include "platform/file.h"

namespace dv {

inline constexpr TraceBits kTraceFiles = mask1(0x00800000);

// One read. It raises nothing.
platform::Transfer read_fil(platform::Handle file, void* buffer, size_t size);
// Raises 104 unless all was written.
platform::Transfer write_fil(platform::Handle file, const void* data, size_t size);

// The new position, or -1.
inline int64_t seek_fil(platform::Handle file, int64_t offset, platform::Origin origin = platform::Origin::start) {
  return file.seek(offset, origin).value_or(-1);
}

// What a transfer that has failed for good raises: nothing, 103 or 104, 901, or 902.
enum class FailureReport { none = 0, io_error = 1, warning = 2, developer_warning = 3 };

struct RetryPolicy {
  double timeout_seconds = 3.0;
  int first_wait_ms = 100;
};
inline RetryPolicy file_retry;

// These keep trying while the file is busy; a lasting failure, such as a full disk, is reported at once. The end of the
// file is no failure: it is only a short count. `caller` names the routine in the message.
platform::Transfer read_fil_retry(platform::Handle file, void* buffer, size_t size, FailureReport report,
                                  const char* caller);
platform::Transfer write_fil_retry(platform::Handle file, const void* data, size_t size, FailureReport report,
                                   const char* caller);
// The same at an offset, leaving the file position alone.
platform::Transfer read_fil_retry_at(platform::Handle file, int64_t offset, void* buffer, size_t size,
                                     FailureReport report, const char* caller);
platform::Transfer write_fil_retry_at(platform::Handle file, int64_t offset, const void* data, size_t size,
                                      FailureReport report, const char* caller);

// Writes out the buffers of all streams. The flag only shows in traces.
void vgsSync(int flag = 0);
// They return once the data is on the disk. Standard input is refused, and a null stream needs nothing.
platform::Status vgsSyncFile(platform::Handle file);
platform::Status flush_by_handle(platform::Handle file);
platform::Status flush_by_file(std::FILE* stream);

}  // namespace dv
