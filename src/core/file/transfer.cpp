#include "core/file/transfer.h"

#include <cinttypes>
#include <optional>
#include <string>

#include "core/error/raise.h"
#include "core/trace/callstack.h"
#include "core/util/sleep.h"
#include "platform/stream.h"

namespace dv {
namespace {

using platform::Handle;
using platform::Status;
using platform::Transfer;

constexpr int kMostRetries = 100;
constexpr int kWaitGrowthMs = 50;
constexpr TraceBits kTraceSyncs = kTraceFiles | kTraceAreas;
constexpr TraceBits kTraceSyncTimes = mask2(0x00800000);

enum class Direction { read, write };

struct Request {
  Direction direction;
  Handle file;
  std::optional<int64_t> offset;  // none: at the file position
  size_t size;
  FailureReport report;
  const char* caller;
};

// The ways in which a file says that somebody else has it for the moment.
bool is_passing(int error) { return error == EAGAIN || error == EACCES || error == EBUSY || error == ENOLCK; }

std::string failure_text(const Request& request, Transfer done, int retries) {
  const bool reading = request.direction == Direction::read;
  const int64_t first =
      request.offset.value_or(seek_fil(request.file, 0, platform::Origin::current) - static_cast<int64_t>(done.count));
  std::string text =
      format("Could not %s file fd=%d, %zu bytes %" PRId64 "...%" PRId64 ";", reading ? "READ" : "WRITE",
             request.file.descriptor(), request.size, first, first + static_cast<int64_t>(request.size) - 1);
  if (reading) text += format("could read only %zu bytes;", done.count);
  return text + format("errno=%d, tried %d times for %f seconds;invoked from %s", done.error, retries,
                       file_retry.timeout_seconds, request.caller);
}

void report_failure(const Request& request, Transfer done, int retries) {
  const bool reading = request.direction == Direction::read;
  if (request.report == FailureReport::none) {
    DV_TRACE(kTraceFiles, "%s_fil_retry() from %s ERROR=%d fd=%d len=%zu: retry=%d %s\n", reading ? "read" : "write",
             request.caller, done.error, request.file.descriptor(), request.size, retries, vgsCallstack());
  } else if (request.report == FailureReport::io_error) {
    vgs_rte_io(reading ? Err::file_read : Err::file_write, failure_text(request, done, retries));
  } else {
    vgs_rte(request.report == FailureReport::warning ? Err::warning : Err::developer_warning,
            failure_text(request, done, retries));
  }
}

// `attempt(n)` transfers what remains after the first n bytes.
template <class Attempt>
Transfer persist(const Request& request, Attempt attempt) {
  if (request.direction == Direction::write) {
    DV_TRACE(kTraceFiles, "%s write_fil_retry(fd=%d, len=%zu) %s\n", vgs_timestr(), request.file.descriptor(),
             request.size, vgsCallstack());
  }
  Transfer done = attempt(0);
  if (done.error == 0) return done;

  const double deadline = platform::steady_seconds() + file_retry.timeout_seconds;
  int retries = 0;
  for (; is_passing(done.error) && retries < kMostRetries && platform::steady_seconds() < deadline; ++retries) {
    vgsSleepMs(file_retry.first_wait_ms + retries * kWaitGrowthMs);
    const Transfer more = attempt(done.count);
    done = {done.count + more.count, more.error};
  }
  if (done.error != 0) report_failure(request, done, retries);
  return done;
}

// The head of a line that says when a sync began, if that is being traced.
std::string sync_start_stamp() { return kTraceSyncTimes.on() ? vgs_timestr() + std::string("..") : ""; }

}  // namespace

Transfer read_fil(Handle file, void* buffer, size_t size) {
  const Transfer got = file.read(buffer, size);
  if (!got.moved(size)) {
    DV_TRACE(kTraceFiles, "read_fil() ERROR=%d fd=%d len=%zu %s\n", got.error, file.descriptor(), size, vgsCallstack());
  }
  return got;
}

Transfer write_fil(Handle file, const void* data, size_t size) {
  DV_TRACE(kTraceFiles, "%s write_fil(fd=%d, len=%zu) %s\n", vgs_timestr(), file.descriptor(), size, vgsCallstack());
  const Transfer put = file.write(data, size);
  if (!put.moved(size)) {
    DV_TRACE(kTraceFiles, "write_fil() ERROR=%d fd=%d len=%zu %s\n", put.error, file.descriptor(), size,
             vgsCallstack());
    vgs_rte_io(Err::file_write, "Write error");
  }
  return put;
}

Transfer read_fil_retry(Handle file, void* buffer, size_t size, FailureReport report, const char* caller) {
  return persist({Direction::read, file, std::nullopt, size, report, caller},
                 [&](size_t done) { return file.read(static_cast<char*>(buffer) + done, size - done); });
}

Transfer write_fil_retry(Handle file, const void* data, size_t size, FailureReport report, const char* caller) {
  return persist({Direction::write, file, std::nullopt, size, report, caller},
                 [&](size_t done) { return file.write(static_cast<const char*>(data) + done, size - done); });
}

Transfer read_fil_retry_at(Handle file, int64_t offset, void* buffer, size_t size, FailureReport report,
                           const char* caller) {
  return persist({Direction::read, file, offset, size, report, caller}, [&](size_t done) {
    return file.read_at(offset + static_cast<int64_t>(done), static_cast<char*>(buffer) + done, size - done);
  });
}

Transfer write_fil_retry_at(Handle file, int64_t offset, const void* data, size_t size, FailureReport report,
                            const char* caller) {
  return persist({Direction::write, file, offset, size, report, caller}, [&](size_t done) {
    return file.write_at(offset + static_cast<int64_t>(done), static_cast<const char*>(data) + done, size - done);
  });
}

void vgsSync(int flag) {
  const TracedCall traced("vgsSync");
  DV_TRACE(kTraceSyncs, "%s vgsSync(flag=%d) -sync- %s\n", vgs_timestr(), flag, vgsCallstack());
  const std::string began = sync_start_stamp();
  const int flushed = platform::flush_all_streams();
  DV_TRACE(kTraceSyncs | kTraceSyncTimes, "%s%s vgsSync(flag=%d) -sync- flushed:%d files %s\n", began.c_str(),
           vgs_timestr(), flag, flushed, vgsCallstack());
}

Status vgsSyncFile(Handle file) {
  if (file.descriptor() <= 0) return Status(EBADF);
  const TracedCall traced("vgsSyncFile");
  DV_TRACE(kTraceSyncs, "%s vgsSyncFile(fd=%d) -file sync- %s\n", vgs_timestr(), file.descriptor(), vgsCallstack());
  const std::string began = sync_start_stamp();
  const double start = platform::steady_seconds();
  const Status status = file.sync();
  DV_TRACE(kTraceSyncs | kTraceSyncTimes, "%s%s(%.4f) vgsSyncFile(fd=%d) -file sync- ret=%d %s\n", began.c_str(),
           vgs_timestr(), platform::steady_seconds() - start, file.descriptor(), status ? 0 : -1, vgsCallstack());
  return status;
}

Status flush_by_handle(Handle file) {
  DV_TRACE(kTraceSyncs, "%s flush_by_handle(fd=%d) fiio/%d %s\n", vgs_timestr(), file.descriptor(), __LINE__,
           vgsCallstack());
  return vgsSyncFile(file);
}

Status flush_by_file(std::FILE* stream) {
  if (stream == nullptr) return {};
  const Handle file = platform::handle_of(stream);
  DV_TRACE(kTraceSyncs, "%s flush_by_file(fd=%d) fiio/%d %s\n", vgs_timestr(), file.descriptor(), __LINE__,
           vgsCallstack());
  return std::fflush(stream) == 0 ? file.sync() : Status(errno);
}

}  // namespace dv
