// The body that the test programs terminal_script and gui_script share: each argument is evaluated as an expression,
// the results go to the file "results", one a line, and the program then waits for a key. An error is recorded as
// "!N" in place of the result, unless the expression begins with "@". The variables `io` and `win` hold the standard
// i/o object and the window manager. A block put in `at_exit` runs as an EXIT procedure.
#include <cstdio>
#include <fstream>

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

}  // namespace dv
