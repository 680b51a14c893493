// Automatic locking: locks that wait for other processes, and ask the user when that takes too long.
#include <cmath>

#include "core/file/sharing.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/startup/quit.h"
#include "db/engine/lock/retry_prompt.h"

namespace dv {
namespace {

struct Operation {
  Name function;  // also the message by which a driver may do it its own way
  Name message;
  Name built_in;
  const char* protocol_name;
  const char* shown_name;
  const char* title;
};

constexpr Operation kRecordLock{"autorlock", "rlock", "rlock", "autoRlock() ", "autoRLOCK()", "Auto record lock"};
constexpr Operation kFileLock{"autoflock", "flock", "flock", "autoFlock() ", "autoFLOCK()", "Auto file lock"};
constexpr Operation kUnlock{"autounlock", "unlock", "dbunlock", "autoUnlock()", "autoUNLOCK", "AutoUnlock"};
constexpr Operation kAppend{"autoappend", "append", "dbappend", "autoAppend() ", "autoAPPEND", "Auto append blank"};

// Without a driver object it works on the current area.
bool attempt(const Operation& operation, Value driver) {
  if (driver.is_object()) return send(driver, operation.message).is_true();
  return call(operation.built_in).is_true() || &operation == &kUnlock;
}

// False when the user gives up.
bool ask_user(const Operation& operation, const std::string& file, RetryPrompt& prompt) {
  enum Choice { kTryAgain = 1, kBreak, kIgnore, kQuit };
  const auto note = [&](const char* choice) {
    OUTPROTOCO(format("# %s TIMEOUT, user choice = %s", operation.title, choice));
  };
  const int choice = USERACTION(format("Cannot perform %s for;%s", operation.shown_name, file.c_str()),
                                array_of("Try again", "Break to menu", "Ignore", "Quit"));
  if (choice == kTryAgain) {
    prompt.try_again();
    note("TRY AGAIN");
  } else if (choice == kIgnore) {
    note("IGNORE");
  } else if (choice == kQuit) {
    note("QUIT");
    vgs_quit();
  } else if (choice == kBreak && open_sequences > 0) {
    note("BREAK");
    break_sequence(operation.title);
  } else {
    call("qqout", "\a");
  }
  return choice != kIgnore;
}

bool keep_attempting(const Operation& operation, Value given, Value driver, double seconds, RetryPrompt& prompt) {
  for (Loop pass; !attempt(operation, given); pass.release_temporaries()) {
    if (!get(driver, "used").is_true()) return false;
    const std::string file(get(driver, "filespec").text_or(""));
    if (!prompt.has_waited(seconds)) {
      prompt.pause(format("Trying %s for;%s", operation.shown_name, file.c_str()));
    } else if (!ask_user(operation, file, prompt)) {
      return false;
    }
  }
  return true;
}

// The arguments are [oDb], [nSeconds]. From -2 to 0 seconds it waits without limit, and below that does not try.
Value AUTOWAITPR(const Operation& operation, Args args) {
  const double seconds = args.has(1) ? args.number_or(1, 0) : vgsGetAutoLock();
  if (seconds < kAutoLockOff + 1) return false;
  const Value driver = args[0].is_object() ? snapshot(args[0]) : call("dbobject");
  if (!driver.is_object() || !get(driver, "used").is_true()) return false;
  if (understands(driver, operation.function)) return send(driver, operation.function);

  RetryPrompt prompt;
  const bool done = keep_attempting(operation, args[0], driver, seconds > 0 ? seconds : INFINITY, prompt);
  if (const std::string duration = prompt.duration_note(); !done || !duration.empty()) {
    OUTPROTOCO(format("! %s%s%s successful", operation.title, duration.c_str(), done ? "" : " NOT"));
  }
  return done;
}

Value perform(const Operation& operation, Args args) {
  OUTPROTOCO(operation.protocol_name);
  return AUTOWAITPR(operation, args);
}

}  // namespace

// AUTORLOCK([oDb], [nSeconds]): locks the current record.
DV_BUILTIN(autorlock) { return perform(kRecordLock, args); }

// AUTOFLOCK([oDb], [nSeconds]): locks the file.
DV_BUILTIN(autoflock) { return perform(kFileLock, args); }

// AUTOAPPEND([oDb], [nSeconds]): appends a blank record.
DV_BUILTIN(autoappend) { return perform(kAppend, args); }

// AUTOUNLOCK([oDb], [nSeconds]): commits and unlocks.
DV_BUILTIN(autounlock) {
  constexpr int kCommitAllTables = 2;
  OUTPROTOCO(kUnlock.protocol_name);
  if (vgsGlobSettingI(gset::unlock_commit, 0) == kCommitAllTables) {
    call("dbcommital");
  } else {
    args[0].is_object() ? send(args[0], "commit") : call("dbcommit");
  }
  return AUTOWAITPR(kUnlock, args);
}

}  // namespace dv
