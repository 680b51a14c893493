// The ways out of a program.
#pragma once

#include "core/startup/end_state.h"

namespace dv {

enum ExitCode : int {
  kExitUsage = 2,
  kExitFailure = 2,  // unless gset::failure_exit_code says otherwise
  kExitFailedShutDown = 5,
  kExitHard = 99,
  kExitWrongIoMode = 101,
  kExitNoApplication = 1101,
  kExitNoStdIo = 1102,
  kExitUnknownIoMode = 1102,
  kExitIoModeNotLinked = 1103,
};

// The orderly end: EXIT procedures, tables, files, the screen, and then the exit code.
[[noreturn]] void vgs_quit();

// The same after a failure: unless the program has set an exit code, it is `failure_exit_code()`, or that of an
// ending signal that came before.
[[noreturn]] void quit_after_failure();
int failure_exit_code();

// Gives the screen back and ends at once. Nothing is flushed or closed.
[[noreturn]] void quit_hard(int exit_code = kExitHard);

// The orderly end with that exit code, asked for from outside the program. During the shut-down that a QUIT began, it
// gives up the step under way, as a QUIT there does but without its report, and takes the later steps.
void quit_from_outside(int exit_code);

// Ends at once, and yet whole: every table's files are brought up to date, header counts included, an empty spool file
// is removed, the screen is given back and the handlers of an immediate exit run. Only from where no write is under
// way.
[[noreturn]] void quit_at_once(int exit_code);

// The orderly end with that exit code once the screen has gone with the window system: from inside a call that must
// not return, or from an exit handler that the toolkit's own exit() runs, when some of the toolkit is gone already.
// Nothing more is shown and the i/o objects are left as they are; no exit handler runs.
[[noreturn]] void quit_without_screen(int exit_code);

// Ends through the process's exit handlers, without the shut-down steps.
[[noreturn]] void exit_process(int exit_code);

void _vgsExitTrap();

inline int quit_wait_seconds = 10;  // _WAITONQUIT(): how long a console of the program's own would stay open

}  // namespace dv
