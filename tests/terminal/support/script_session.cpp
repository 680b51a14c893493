#include "terminal/support/script_session.h"

#include <sstream>

namespace dv::test {
namespace {

std::vector<std::string> command_line(std::vector<std::string> words, const std::vector<Step>& steps) {
  for (const Step& step : steps) words.push_back(step.expression);
  return words;
}

}  // namespace

ScriptSession::ScriptSession(std::vector<Step> steps, const TerminalOptions& options,
                             const std::vector<std::string>& runtime_options)
    : TerminalSession(terminal_program("terminal_script"), command_line(runtime_options, steps), options),
      steps_(std::move(steps)) {}

TerminalSession::Result ScriptSession::finish() {
  if (Result ended = wait_until([&] { return !file("results").empty(); }, "the last step"); !ended) return ended;
  wait_until([] { return true; });  // takes what was painted just before
  std::istringstream results(file("results"));
  std::string complaints;
  for (const auto& [expression, expected] : steps_) {
    std::string actual;
    std::getline(results, actual);
    if (expected == "-" ? !actual.starts_with('!') : actual == expected) continue;
    complaints += "\n" + expression + " gives " + actual + ", not " + expected;
  }
  return complaints.empty() ? testing::AssertionSuccess() : testing::AssertionFailure() << complaints;
}

}  // namespace dv::test
