#include <gmock/gmock.h>

#include "core/eval/evaluator.h"
#include "core/startup/console.h"
#include "support/child.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

TEST(BasicMessageBox, ShowsItsLinesAndButtonsAndAnswersByPosition) {
  const struct {
    const char *expression, *typed, *shown, *answer;
  } kCases[] = {
      {"TEXTBOX('one;two')", "1", "\n| one\n| two\n+", "8192"},
      {R"(ERRBOX('a;;b\;c'))", "", "\n| a;b;c\n+", "0"},
      {"INFOBOX('x', 'Title', 0)", "1", "-0:Esc, 1:Ok-", "8192"},
      {"WARNBOX('')", "5", "| Warning ...", "5"},
      {"MESSAGEBOX('x'):show()", "1", "-0:Esc, 1:OK-", "8192"},
      {"MESSAGEBOX('x',, 2048 + 4096):show()", "2.9", "1:Abort, 2:Cancel-", "16384"},
      {"MESSAGEBOX('x',, 64 + 128 + 256 + 512):show()", "3", "1:OK, 2:Yes, 3:No-", "32768"},
      {"MESSAGEBOX('x',, {'A', NIL, 256, 'D'}):show()", "2", "1:A, 2:No-", "16384"},
      {"MESSAGEBOX('x',, {}):show()", "1", " 0:Esc, 1:ok ", "1"},
  };
  for (const auto& each : kCases) {
    SCOPED_TRACE(each.expression);
    const Outcome outcome = run_in_child(
        [&] {
          write_output("=" + show(exp_eval(each.expression)));
          return 0;
        },
        {.input = std::string(each.typed) + "\n"});
    EXPECT_THAT(outcome.out, HasSubstr(each.shown));
    EXPECT_THAT(outcome.out, EndsWith(std::string("=") + each.answer));
  }
}

}  // namespace
}  // namespace dv::test
