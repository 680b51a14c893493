#include <gmock/gmock.h>

#include "support/child.h"
#include "support/files.h"

namespace dv::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

Outcome run_cases(const std::string& cases, const RunOptions& options = {}) {
  const TempFolder folder;
  write_file("some.cases", cases);
  return run_program("run_cases", {"some.cases"}, options);
}

TEST(RunCases, GivesEachCaseAProcessAndAFolderOfItsOwn) {
  const Outcome outcome = run_cases(
      "# first\nx := 7 / 2\t-\n{x, CHR(200), NIL}\t{3.5, \"\\xc8\", NIL}\nFCREATE('f') > 0\t.T.\nQOUT('noise')\tNIL\n\n"
      "# second\nx\t!307\nFILE('f')\t.F.\n");
  EXPECT_EQ(outcome.out, "2 passed, 0 failed\n");
  EXPECT_EQ(outcome.exit_code, 0);
}

TEST(RunCases, FailsWhatIsNotAsExpected) {
  const struct {
    const char* steps;
    const char* report;
  } kFailures[] = {
      {"1 + 1\t3", "some.cases:2: title\n  1 + 1\n    expected: 3\n    actual:   2\n"},
      {"nosuch()\t-", "actual:   !308"},
      {"1\t!308", "actual:   1"},
      {"1", "no tab"},
      {"__QUIT()\t-", "ended with exit code 0"},
      {"{SET(24, '|kill -KILL $PPID'), SET(24, '')}\t-", "(crash: signal 9)"},
  };
  for (const auto& failure : kFailures) {
    const Outcome outcome = run_cases(std::string("# title\n") + failure.steps + "\n\n1\t1\n");
    EXPECT_THAT(outcome.out, HasSubstr(failure.report));
    EXPECT_THAT(outcome.out, EndsWith("1 passed, 1 failed\n"));
    EXPECT_EQ(outcome.exit_code, 1);
  }
  EXPECT_THAT(run_cases("INKEY(60)\t-\n", {.environment = {{"DV_CASE_TIMEOUT_MS", "100"}}}).out, HasSubstr("(hang)"));
  EXPECT_EQ(run_program("run_cases", {"missing.cases"}).exit_code, 1);
}

}  // namespace
}  // namespace dv::test
