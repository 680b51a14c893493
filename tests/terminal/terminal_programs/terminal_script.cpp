// Evaluates each argument as an expression in terminal mode, writes the results to the file "results", one a line, and
// waits. An error is recorded as "!N" in place of the result, unless the expression begins with "@".
// The variables `io` and `win` hold the standard i/o object and the window manager. A block put in `at_exit` runs
// as an EXIT procedure.
#include <cstdio>
#include <fstream>
#include <optional>

#include "core/eval/evaluator.h"
#include "core/startup/program.h"
#include "support/runtime.h"

namespace dv {
namespace {

std::string result_of(const std::string& expression) {
  if (expression.starts_with('@')) return test::show(exp_eval(expression.substr(1)));
  test::ErrorLog errors;
  const std::string shown = test::show(exp_eval(expression));
  return errors.entries.empty() ? shown : "!" + std::to_string(errors.take().front());
}

}  // namespace

DV_PROGRAM_PROCEDURE("script", script, 1) {
  declare_public("io") = std_io();
  declare_public("win") = Value(vgsRuntimeStatus.window_manager);
  declare_public("at_exit");
  std::string results;
  for (const Value expression : frame.args) {
    frame.line(2);
    results += result_of(expression.string()) + '\n';
  }
  std::ofstream("results.part") << results;
  std::rename("results.part", "results");
  return send(std_io(), "inkey", 0);
}

DV_EXIT_PROCEDURE(farewell) {
  if (const Value block = declare_public("at_exit"); block.is_block()) eval(block);
  return {};
}

// SCRIPTED(nMode, nItem, ...): a user function whose answers a test gives. Records {nMode, nItem} in the array `calls`
// and answers the next element of the array `answers`, 0 once they are used up.
DV_PROGRAM_PROCEDURE("script", scripted, 5) {
  const Value calls = declare_public("calls"), answers = declare_public("answers");
  if (!calls.is_array()) return 0;
  calls.append(array_of(frame.args[0], frame.args[1]));
  const int next = calls.size();
  return next <= answers.size() ? Value(answers[next]) : Value(0);
}

// SPIN(): runs statements until the program is ended.
DV_PROGRAM_PROCEDURE("script", spin, 3) {
  for (;;) frame.line(4);
}

}  // namespace dv

int main(int argc, char** argv) {
  return dv::Durvanta_start(argc, argv, {.module_name = "script", .io_modes = dv::kTerminalMode});
}
