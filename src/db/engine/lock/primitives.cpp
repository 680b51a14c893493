#include "db/engine/lock/primitives.h"

#include <algorithm>

#include "core/global_settings.h"
#include "core/trace/callstack.h"
#include "core/util/format.h"

namespace dv {
namespace {

using platform::ByteRange;
using platform::Handle;
using platform::LockKind;
using platform::Status;

constexpr TraceBits kTraceOwnWait = mask3(0x00400000);

struct Request {
  LockCommand command;
  LockType type;
  ByteRange range;
  Handle file;

  LockKind kind() const { return type == LockType::write ? LockKind::exclusive : LockKind::shared; }
  const char* type_name() const {
    return type == LockType::read ? "READ" : type == LockType::write ? "WRITE" : "UNLOCK";
  }
  double start() const { return static_cast<double>(range.start); }
  double length() const { return static_cast<double>(range.length); }
};

Status query(const Request& request) {
  const auto conflict = platform::conflicting_lock(request.file, request.range, request.kind());
  if (!conflict) return conflict.status();
  return conflict->has_value() ? Status(EAGAIN) : Status();
}

Status set_as_reader(const Request& request) {
  if (const Status status = platform::lock(request.file, request.range, LockKind::shared); !status) return status;
  const Status alone = query(request);
  if (!alone) (void)platform::unlock(request.file, request.range);
  return alone;
}

Status attempt(const Request& request) {
  if (request.type == LockType::unlock) return (void)platform::unlock(request.file, request.range), Status();
  if (request.command == LockCommand::get) return query(request);
  const bool waits = request.command == LockCommand::set_and_wait && !lock_settings.iOwnWait;
  const Status status =
      platform::lock(request.file, request.range, request.kind(), waits ? platform::Wait::yes : platform::Wait::no);
  return status.error() == EBADF && request.type == LockType::write ? set_as_reader(request) : status;
}

// Network file systems report deadlocks. Five attempts in a row, a second's pause, and so on.
Status attempt_past_deadlocks(const Request& request) {
  constexpr int kAttemptsBetweenPauses = 5;
  const int most = lock_settings.iDeadlockRetrySec * kAttemptsBetweenPauses;
  for (int failures = 0;; ++failures) {
    const Status status = attempt(request);
    if (status.error() != EDEADLK) return status;
    lock_settings.iLockErrno = EDEADLK;
    lockTrace(
        format("vgsFCNTLlock(%d,%d=%s, %.0f,%.0f, fd=%d,...)/%d : retrySec=%d %sret=-1, %s",
               static_cast<int>(request.command), static_cast<int>(request.type), request.type_name(), request.start(),
               request.length(), request.file.descriptor(), __LINE__, failures / kAttemptsBetweenPauses,
               failures >= most ? "FINAL DEADLOCK ERROR " : "", lock_error_text().c_str()),
        request.file);
    if (failures >= most) return status;
    if (failures % kAttemptsBetweenPauses == 0) platform::sleep_ms(1000);
  }
}

void trace_request(const Request& request, Status status, int waited) {
  std::string text = format("  vgsFCNTLlock() fd=%d %s start=%.0f length=%.0f", request.file.descriptor(),
                            request.type_name(), request.start(), request.length());
  const bool waits = request.command == LockCommand::set_and_wait;
  if (waits) text += lock_settings.iOwnWait ? " ownWait" : " wait";
  if (!status) text += " " + lock_error_text() + " ";
  if (waits) text += waited > 1 ? format(" wait=%dms", waited) : " w/o wait";
  trace("%s %c%s %s\n", vgs_timestr(), status ? ' ' : '-', text.c_str(), vgsCallstack());
}

int own_wait_limit() {
  constexpr int kLeast = 100, kMost = 3'600'000;
  const int limit = vgsGlobSettingI(gset::lock_retry_ms, lock_settings.iOwnWaitMaxMs);
  return limit >= kLeast && limit <= kMost ? limit : lock_settings.iOwnWaitMaxMs;
}

// Nine immediate retries between pauses that first grow and then vary with the clock, so that competing processes do
// not retry in step.
int pause_after(int waited) {
  constexpr int kSecond = 1000, kRetriesAtOnce = 10, kLongestPause = 213, kShortestPause = 10, kLengthening = 51;
  if (waited % kSecond == 0) return kSecond;
  if (waited % kRetriesAtOnce != 0) return 0;
  if (waited <= kLongestPause) return waited;
  const int tick = platform::local_time().millisecond;
  const int pause = (tick != 0 ? tick : waited) % kLongestPause;
  return pause < kShortestPause ? pause + kLengthening : pause;
}

// A deadlock has had retries of its own, and an interrupted, invalid or failing call does not come right by waiting.
bool may_come_right(Status status) {
  constexpr int kFinal[] = {EDEADLK, EINTR, EINVAL, EIO};
  return !status && std::ranges::find(kFinal, status.error()) == std::end(kFinal);
}

}  // namespace

int fcntlWait(int waited) {
  constexpr size_t kLongestList = 5000;
  static std::string pauses;
  if (waited <= 1) pauses.clear();
  if (waited < 0) return 0;
  if (waited > own_wait_limit()) {
    DV_TRACE(kTraceOwnWait, "%s fcntlWait(%d) failure, tried:%s %s\n", vgs_timestr(), waited, pauses.c_str(),
             vgsCallstack());
    return 0;
  }
  const int pause = pause_after(waited);
  platform::sleep_ms(pause);
  if (kTraceOwnWait.on() && pauses.size() < kLongestList) {
    pauses += pause == 0 && !pauses.empty() ? "0 " : format("%.3f=%dms ", vgs_daysecs(), pause);
  }
  return waited + pause + 1;
}

Status vgsFCNTLlock(LockCommand command, LockType type, ByteRange range, Handle file) {
  if (!file.is_open()) return {};
  const Request request{command, type, range, file};
  int waited = command == LockCommand::set_and_wait && lock_settings.iOwnWait ? 1 : 0;
  Status status = attempt_past_deadlocks(request);
  while (may_come_right(status) && waited > 0 && (waited = fcntlWait(waited)) > 0) {
    status = attempt_past_deadlocks(request);
  }
  lock_settings.iLockErrno = status.error();
  if (kTraceLocks.on()) trace_request(request, status, waited);
  return status;
}

Status vgsFCNTLlockRetry(LockCommand command, LockType type, ByteRange range, Handle file, int limit_ms, int step_ms) {
  if (limit_ms <= 0) limit_ms = lock_settings.iFcntlRetryMs;
  if (step_ms <= 0) step_ms = lock_settings.iFcntlRetryStepMs;
  const Stopwatch waiting;
  Status status = vgsFCNTLlock(command, type, range, file);
  int retries = 0;
  while (status.error() == EAGAIN && command == LockCommand::set && waiting.milliseconds() <= limit_ms) {
    platform::sleep_ms(int64_t{++retries} * step_ms);
    status = vgsFCNTLlock(command, type, range, file);
  }
  if (retries > 0 || !status) {
    DV_TRACE(kTraceAreas, "%s vgsFCNTLlockRetry()/%d total retries=%d wait=%f sec, ret=%d errno=%d\n", vgs_timestr(),
             __LINE__, retries, waiting.seconds(), status ? 0 : -1, status.error());
  }
  return status;
}

Status vgs_lockf(Handle file, LockfCommand command, int64_t length) {
  const auto position = file.seek(0, platform::Origin::current);
  if (!position) return position.status();
  const ByteRange range{*position, length == 0 ? INT32_MAX : length};
  switch (command) {
    case LockfCommand::unlock: return vgsFCNTLlock(LockCommand::set, LockType::unlock, range, file);
    case LockfCommand::lock: return vgsFCNTLlock(LockCommand::set_and_wait, LockType::write, range, file);
    case LockfCommand::try_lock: return vgsFCNTLlock(LockCommand::set, LockType::write, range, file);
    case LockfCommand::test: return vgsFCNTLlock(LockCommand::get, LockType::write, range, file);
  }
  return Status(EINVAL);
}

bool lock_for_appending(Handle file, LockType type) {
  constexpr ByteRange kHead{0, 20000};
  return file.is_open() && try_lock(file, kHead, type) && file.seek(0, platform::Origin::end);
}

bool try_lock(Handle file, ByteRange range, LockType type) {
  return static_cast<bool>(vgsFCNTLlock(LockCommand::set, type, range, file));
}

void release_lock(Handle file, ByteRange range) {
  const ScopedValue keep_error(lock_settings.iLockErrno, 0);
  try_lock(file, range, LockType::unlock);
}

void lockTrace(const std::string& text, Handle file) {
  if (!traces_locks()) return;
  if (file.is_open()) {
    trace("%s %s fd=%d (%s)\n", vgs_timestr(), text.c_str(), file.descriptor(), vgsCallstack());
  } else {
    trace("%s (%s)\n", vgs_timestr(), text.c_str());
  }
}

std::string lock_error_text() {
  return format("errno=%d=%s", lock_settings.iLockErrno, platform::error_text(lock_settings.iLockErrno).c_str());
}

}  // namespace dv
