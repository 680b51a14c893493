// Finding out which lock scheme the users of a table follow.
#include "core/error/raise.h"
#include "core/settings.h"
#include "db/engine/lock/lock_map.h"
#include "db/engine/lock/primitives.h"
#include "db/engine/lock/use_locks.h"
#include "platform/process.h"
#include "platform/system.h"

namespace dv {
namespace {

using platform::Handle;

struct Finding {
  int result;  // a mode or a refusal
  int used_mode;
};

platform::ByteRange mark_of(int mode) { return one_byte(ulModePos + mode - kNewLockMode); }

int marked_mode(Handle file) {
  for (int mode = kNewLockMode; mode < kNewLockMode + kModeMarks.length; ++mode) {
    if (!canSetWlock(file, mark_of(mode))) return mode;
  }
  return kNewLockMode;
}

Finding join_new_scheme(Handle file, int requested) {
  const int used = marked_mode(file);
  if (!canSetRlockRetry(file, one_byte(ulExclPos), lock_settings.iModeTestMs)) {
    DV_TRACE(kTraceLocks, "%s testSetLockMode() %s/%d after canSetRlock(%.0f) iOk=-1\n", vgs_timestr(),
             SourceLine::here().file_name(), __LINE__, static_cast<double>(ulExclPos));
    return {kLockedExclusively, used};
  }
  return {requested == kAutomaticLockMode || requested == used ? used : kModeConflict, used};
}

Finding find_mode(Handle file, int requested) {
  if (others_use_new_scheme(file)) return join_new_scheme(file, requested);
  if (canSetWlock(file, kUseArea)) {
    if (requested > kNewLockMode) return {kModeConflict, kNewLockMode};
    return {requested == kOldLockMode ? kOldLockMode : kNewLockMode, requested};
  }
  if (canSetWlock(file, kOldExclusiveMark))
    return {requested < kNewLockMode ? kOldLockMode : kModeConflict, kOldLockMode};
  // A reader of the new scheme, who needs no open byte, may have come in between two of the tests.
  if (others_use_new_scheme(file)) return join_new_scheme(file, requested);
  return {kModeConflict, kOldLockMode};
}

// For whoever debugs a refusal: the locks on the file that LSLKFILE names.
void list_locks() {
  if (!(kTraceLocks | kTraceAreas).on()) return;
  const std::string file = platform::get_env("LSLKFILE").value_or("");
  if (file.empty()) return;
  (void)platform::run(platform::shell_command(format("echo '-----' ; date ; echo PID=%d", platform::process_id())));
  (void)platform::run({.arguments = {"lslk", file}});
}

void warn_of_refusal(Finding finding, std::string_view file_name, const char* label) {
  const std::string reason = finding.result == kLockedExclusively
                                 ? "exclusively locked by others"
                                 : format("already used in mode %d", finding.used_mode);
  vgs_rte(Err::developer_warning, format("%s:DbUseArea() cannot open database;%s;with requested lock mode %d;since %s",
                                         label, std::string(file_name).c_str(), settings.lock_mode, reason.c_str()));
}

}  // namespace

// The old scheme's file lock covers the marks too, and is told from them by where it starts.
bool others_use_new_scheme(Handle file) {
  const auto held = platform::conflicting_lock(file, kModeMarks, platform::LockKind::exclusive).value_or({});
  return held && held->range.start > kOldFileLock.start;
}

// Users of the new scheme hold the slots too, but as part of the whole use area.
bool others_use_old_scheme(Handle file) {
  const auto held = platform::conflicting_lock(file, kOldUserSlots, platform::LockKind::exclusive).value_or({});
  return held && held->range.start >= kOldUserSlots.start;
}

int testSetLockMode(Handle file, int iLockRemain, std::string_view file_name, const char* label) {
  if (!file.is_open()) return kNoTableFile;
  DV_TRACE(kTraceLocks, "%s testSetLockMode() %s/%d -start- at %s iReqMode=%d iLockRemain=%d\n", vgs_timestr(),
           SourceLine::here().file_name(), __LINE__, label, settings.lock_mode, iLockRemain);
  const Finding finding = iLockRemain < 0 ? Finding{-iLockRemain, -iLockRemain} : find_mode(file, settings.lock_mode);
  if (finding.result < 0) {
    list_locks();
    if (iLockRemain > 0) warn_of_refusal(finding, file_name, label);
  } else if (finding.result >= kNewLockMode && iLockRemain != 0) {
    try_lock(file, mark_of(finding.result), LockType::read);
    try_lock(file, kUseArea, LockType::read);
  }
  DV_TRACE(kTraceLocks, "%s testSetLockMode() %s/%d -end- at %s ret=%d\n", vgs_timestr(),
           SourceLine::here().file_name(), __LINE__, label, finding.result);
  return finding.result;
}

int waitTestSetLockMode(Handle file, int iLockRemain, std::string_view file_name, const char* label) {
  constexpr int kFirstPauseMs = 10;
  const Stopwatch waiting;
  int retries = 0, result = 0;
  do {
    platform::sleep_ms(kFirstPauseMs + retries++ * kPauseGrowthMs);
    result = testSetLockMode(file, iLockRemain, file_name, label);
  } while (result < kNoTableFile && waiting.milliseconds() < lock_settings.iModeWaitMs);
  DV_TRACE(kTraceAreas, "%s waitTestSetLockMode()/%d total retries=%d wait=%f sec, ret=%d\n", vgs_timestr(), __LINE__,
           retries, waiting.seconds(), result);
  return result;
}

}  // namespace dv
