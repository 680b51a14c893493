// The byte-range lock calls that every lock of a table goes through, with their retries. None raises an error, and on a
// file that is not open all succeed. Waiting is done here, in bounded steps, and never inside the system.
//
// A lock belongs to its descriptor. A test is a query: it takes and releases nothing, and is blind to the descriptor's
// own locks. A read-only descriptor that asks for a write lock gets a read lock, provided nobody else holds any.
#pragma once

#include "core/trace/trace.h"
#include "platform/clock.h"
#include "platform/lock.h"

namespace dv {

inline constexpr TraceBits kTraceLocks = mask1(0x00400000);
inline constexpr TraceBits kTraceExclusiveUse = mask2(0x40);

// The tuning of the lock protocol. What programs can change is in `settings`: `lock_mode`, `lock_wait_seconds` and
// `multi_user_security`.
struct LockSettings {
  int iDeadlockRetrySec = 3;
  int iModeTestMs = 200;
  int iLockErrno = 0;  // of the last lock call
  int iLockTrace = 0;
  int iIdxLockPos = -1;     // negative: index files are not locked
  int vgsRetryUseWait = 1;  // 1: `setWriteLock` polls and then waits
  int iRetryLockSleepMs = 10;
  int iModeWaitMs = 2000;
  int iFcntlRetryMs = 1100;
  int iFcntlRetryStepMs = 20;
  bool iRdlockWaitRetry = true;
  bool iOwnWait = true;
  bool iLockPolling = true;
  int iOwnWaitMaxMs = 4900;
  double dPollSec = 0.5;
};
inline LockSettings lock_settings;

enum class LockCommand { get, set, set_and_wait };
enum class LockType { read = 0, write = 1, unlock = 2 };

// `get` fails with EAGAIN when the lock could not be set. A release never fails.
platform::Status vgsFCNTLlock(LockCommand command, LockType type, platform::ByteRange range, platform::Handle file);
// The same, with growing pauses while the range is busy. A limit or step of 0 is that of the settings.
platform::Status vgsFCNTLlockRetry(LockCommand command, LockType type, platform::ByteRange range, platform::Handle file,
                                   int limit_ms = 0, int step_ms = 0);
// One step of the waiting. `waited` counts milliseconds and immediate retries from 1; the answer is 0 at the limit.
int fcntlWait(int waited);

// From the file position on. A length of 0 covers 2 GB.
enum class LockfCommand { unlock = 0, lock = 1, try_lock = 2, test = 3 };
platform::Status vgs_lockf(platform::Handle file, LockfCommand command, int64_t length);
// Locks the head of a file that several processes append to, and moves to its end.
bool lock_for_appending(platform::Handle file, LockType type);

bool try_lock(platform::Handle file, platform::ByteRange range, LockType type);
void release_lock(platform::Handle file, platform::ByteRange range);

bool canSetRlock(platform::Handle file, platform::ByteRange range);
bool canSetWlock(platform::Handle file, platform::ByteRange range);
bool canSetRlockRetry(platform::Handle file, platform::ByteRange range, int limit_ms);

// These two also succeed while another work area of this process holds the range: it waits for this one to return.
bool setReadLock(platform::Handle file, platform::ByteRange range);
bool setWriteLock(platform::Handle file, platform::ByteRange range);  // polls, then waits
// True when nobody else holds any lock on the range. The read lock stays, if it could be set, either way.
bool setExclRlock(platform::Handle file, platform::ByteRange range);

inline bool traces_locks() { return lock_settings.iLockTrace != 0 || kTraceLocks.on(); }
void lockTrace(const std::string& text, platform::Handle file);
// "errno=11=Resource temporarily unavailable", of the last lock call.
std::string lock_error_text();

class Stopwatch {
 public:
  double seconds() const { return platform::steady_seconds() - start_; }
  double milliseconds() const { return seconds() * 1000; }

 private:
  double start_ = platform::steady_seconds();
};

// How much longer each pause between two attempts is than the one before.
constexpr int kPauseGrowthMs = 50;

}  // namespace dv
