// run_cases FILE...: runs each case of the files in a fresh basic-mode process in an empty folder; run_terminal_cases
// does the same in terminal mode (io_mode.h). DV_CASE_TIMEOUT_MS changes how long a case may take.
//
// The process of a case writes one line for each step into a file that it shares with this one: the value, or "!N", a
// tab and the error's description. So whatever ends that process, the steps before are judged.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/eval/evaluator.h"
#include "core/startup/program.h"
#include "core/startup/quit.h"
#include "platform/system.h"
#include "run_cases/cases_file.h"
#include "run_cases/io_mode.h"
#include "support/child.h"
#include "support/files.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

platform::Handle results;
bool step_is_open = false;

// The first word on a step counts: an error, or else the value.
void report(std::string result) {
  std::ranges::replace_if(
      result, [](char c) { return c == '\n' || c == '\r'; }, ' ');
  if (std::exchange(step_is_open, false)) (void)results.write(result + "\n");
}

Value report_error(Block& block) {
  const Value error = block.param(0);
  report(format("!%d\t%s", get(error, "gencode").integer(), get(error, "description").string().c_str()));
  return {};
}

[[noreturn]] void evaluate(const Case& test_case, char* program) {
  start_runtime(1, &program, {.module_name = "run_cases", .io_modes = cases_mode().io_modes, .core_dump = true});
  call("errorblock", make_block({.parameters = 1}, report_error));
  for (const Step& step : test_case.steps) {
    const TemporaryScope temporaries;
    step_is_open = true;
    report(show(snapshot(exp_eval(step.expression))));
  }
  vgs_quit();
}

int timeout_ms() {
  const auto setting = platform::get_env("DV_CASE_TIMEOUT_MS");
  return setting ? std::atoi(setting->c_str()) : kDefaultTimeoutMs;
}

std::string ending(const Outcome& outcome) {
  if (outcome.timed_out) return "(hang)";
  if (outcome.signal != 0) return format("(crash: signal %d)", outcome.signal);
  return format("(the program ended with exit code %d)", outcome.exit_code);
}

void print_mismatch(const char* path, const Case& test_case, const Step& step, const std::string& actual) {
  std::printf("%s:%d: %s\n  %s\n    expected: %s\n    actual:   %s\n", path, step.line, test_case.title.c_str(),
              step.expression.c_str(), step.expected.empty() ? "(no tab and expectation)" : step.expected.c_str(),
              actual.c_str());
}

bool judge(const char* path, const Case& test_case, std::string_view reported, const Outcome& outcome) {
  bool passed = true;
  bool ended_in_error = false;  // a fatal error ends the program, and may have been expected
  for (const Step& step : test_case.steps) {
    const size_t end = reported.find('\n');
    if (end == std::string_view::npos) {
      print_mismatch(path, test_case, step, ending(outcome) + "\n" + outcome.err);
      return false;
    }
    const std::string line(reported.substr(0, end));
    reported.remove_prefix(end + 1);
    ended_in_error = line.starts_with('!');
    if (satisfies(line.substr(0, line.find('\t')), step.expected)) continue;
    print_mismatch(path, test_case, step, line);
    passed = false;
  }

  const bool sanitizer_report = outcome.err.find("Sanitizer") != std::string::npos;
  const bool failed_quit = outcome.exit_code == kExitFailedShutDown && !ended_in_error;
  if (outcome.signal == 0 && !outcome.timed_out && !sanitizer_report && !failed_quit) return passed;
  print_mismatch(path, test_case, test_case.steps.back(), "afterwards " + ending(outcome) + "\n" + outcome.err);
  return false;
}

bool run_case(const char* path, const Case& test_case, char* program) {
  const TempFolder folder;
  const auto file = platform::File::open_anonymous();
  if (!file) {
    std::printf("%s: no temporary file: %s\n", path, platform::error_text(file.error()).c_str());
    return false;
  }
  results = *file;
  std::fflush(stdout);
  const Outcome outcome = run_in_child([&]() -> int { evaluate(test_case, program); },
                                       {.environment = cases_mode().environment, .timeout_ms = timeout_ms()});
  (void)file->seek(0);
  return judge(path, test_case, file->read_to_end().value_or(""), outcome);
}

}  // namespace
}  // namespace dv::test

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: run_cases FILE...\n");
    return dv::kExitUsage;
  }
  int passed = 0, failed = 0;
  for (const char* path : std::span(argv + 1, argv + argc)) {
    const auto text = dv::platform::read_whole_file(path);
    if (!text) {
      std::printf("%s: %s\n", path, dv::platform::error_text(text.error()).c_str());
      ++failed;
      continue;
    }
    for (const auto& test_case : dv::test::parse_cases(*text)) {
      ++(dv::test::run_case(path, test_case, argv[0]) ? passed : failed);
    }
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
