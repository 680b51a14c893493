// A program to debug. Its argument is an expression to evaluate before it enters the debugger.
#include "core/eval/evaluator.h"
#include "core/runtime.h"
#include "core/startup/program.h"

namespace dv {

DV_PROGRAM_PROCEDURE("helpers", doubled, 20) {
  frame.line(21);
  return frame.param(0) * 2;
}

// Takes the place of the memo editor and its help.
DV_PROGRAM_PROCEDURE("helpers", _tmemoedit, 30) { return call("help", "topic"); }
DV_PROGRAM_PROCEDURE("helpers", _memoedhel, 40) { return call("qout", "help on", frame.param(0)); }

DV_PROGRAM_PROCEDURE("debugged", main, 1) {
  Var total = frame.local(3);
  DVvar* total_record = total;
  const NamedVariable locals[] = {{"Ltotal", &total_record}, {}};
  frame.record().locals = locals;
  declare_private("fruit") = "pear";
  declare_private("win") = Value(vgsRuntimeStatus.window_manager);

  call("setcolor", "W+/B");
  call("setpos", 20, 0);
  call("qqout", "under the strip");
  call("setpos", 2, 5);
  exp_eval(frame.args.text_or(0, ""));
  frame.line(10);
  call("altd");
  frame.line(11);
  total = call("doubled", total);
  frame.line(12);
  total = call("doubled", total);
  frame.line(13);
  const Value console = call("set", 17, true);
  call("qqout", format("total %d, accepted '%s', console %d", total.integer(), call("__acceptstr").string().c_str(),
                       console.is_true()));
  return call("inkey", 0);
}

}  // namespace dv

int main(int argc, char** argv) {
  return dv::Durvanta_start(
      argc, argv,
      {.module_name = "debugged", .io_modes = dv::kTerminalMode, .debugger = true, .terminal_debugger = "_TDEBUGGER"});
}
