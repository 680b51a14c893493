// Runs the expressions of its arguments in terminal mode (tests/support/script/script_program.cpp), with two procedures
// of its own for the tests.
#include "core/startup/program.h"
#include "support/runtime.h"
#include "terminal/screen/screen.h"

namespace dv {

// SCRIPTED(nMode, nItem, ...): a user function whose answers a test gives. Records {nMode, nItem} in the array `calls`
// and answers the next element of the array `answers`, 0 once they are used up.
DV_PROGRAM_PROCEDURE("script", scripted, 5) {
  const Value calls = declare_public("calls"), answers = declare_public("answers");
  if (!calls.is_array()) return 0;
  calls.append(array_of(frame.args[0], frame.args[1]));
  const int next = calls.size();
  return next <= answers.size() ? Value(answers[next]) : Value(0);
}

// SPIN([lShow]): runs statements until the program is ended; with lShow each one shows how many have run.
DV_PROGRAM_PROCEDURE("script", spin, 3) {
  const bool shown = frame.args.truth_or(0, false);
  for (long count = 1;; ++count) {
    frame.line(4);
    if (shown) send(std_io(), "yxdisplay", 0, 0, std::to_string(count)), update_terminal();
  }
}

}  // namespace dv

int main(int argc, char** argv) {
  return dv::Durvanta_start(argc, argv, {.module_name = "script", .io_modes = dv::kTerminalMode});
}
