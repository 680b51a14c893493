#include <gmock/gmock.h>

#include <deque>

#include "core/debugger/breakpoints.h"
#include "core/debugger/kernel.h"
#include "core/debugger/state.h"
#include "core/eval/evaluator.h"
#include "core/frame/statement_hook.h"
#include "core/status.h"
#include "support/child.h"
#include "support/files.h"
#include "support/runtime.h"

namespace dv {
namespace {

DV_PROGRAM_PROCEDURE("helpers", dbg_inner_long, 20) {
  frame.line(21);
  frame.line(22);
  return false;
}

DV_PROGRAM_PROCEDURE("mainpart", dbg_outer, 10) {
  Var count = declare_private("count");
  count = 1;
  frame.line(11);
  call("dbg_inner_long");
  count = 2;
  frame.line(12);
  count = 3;
  frame.line(13);
  return {};
}

DV_CLASS(Lamp, lampnew) {
  c.method("shine", [](Method& m) { m.line(31); }).access("brightness", [](Method& m) { m.line(32); });
}
DV_CLASS(Torch, torchnew) { c.parent("Lamp"); }

// Stands in for the window: notes the line, and answers the next expression, or else "to the next breakpoint".
std::vector<int> stops;
std::deque<std::string> replies;

DVvar* window(int, DVvar**) {
  stops.push_back(current_frame->line);
  if (replies.empty()) return Value(Resume::to_breakpoint);
  const std::string reply = replies.front();
  replies.pop_front();
  return exp_eval(reply);
}

std::string shown(const std::string& expression) { return test::show(exp_eval(expression)); }

class Debugger : public testing::Test {
 protected:
  Debugger() { vgsRuntimeStatus.debugger = true; }
  ~Debugger() override {
    breakpoints = {};
    watch_statements(false);
  }

  static std::vector<int> stops_in(const std::string& expression) {
    watch_statements(true);
    exp_eval(expression);
    return std::exchange(stops, {});
  }

  const ScopedValue<Function> window_{ptrDebugger, window};
  const ScopedValue<bool> available_{debugger_available, true};
  test::ErrorLog errors;
};

using Lines = std::vector<int>;

TEST_F(Debugger, StopsAtBreakpoints) {
  const std::pair<const char*, Lines> cases[] = {
      {"BREAKPOINT('Dbg_Outer', 12)", {12}},
      {"BREAKPOINT('dbg_outer', -4)", {11, 12, 13}},
      {"BREAKPOINT('dbg_inner_long')", {21, 22}},
      {"BREAKFILE('HELPERS', 22, 10)", {22}},
      {"BREAKEXP('count == 2') .AND. BREAKEXP('.F.')", {12}},
      {"BREAKEXP('count - 1')", {12, 13}},
      {"BREAKEXP('EMPTY(nosuch)')", {}},
      {"BREAKEXP('dbg_inner_long() .OR. count == 3')", {13}},
  };
  for (const auto& [command, expected] : cases) {
    breakpoints = {};
    EXPECT_EQ(shown(command), ".T.") << command;
    EXPECT_EQ(stops_in("dbg_outer()"), expected) << command;
  }
  EXPECT_TRUE(errors.entries.empty());
}

TEST_F(Debugger, StopsInMethods) {
  const std::pair<const char*, Lines> cases[] = {
      {"BREAKMETH('Lamp', 'Shine')", {31}},
      {"BREAKMETH('lamp', 'shine_me', 99)", {}},
      {"BREAKMETH(TorchNew(), 'shine')", {31}},
      {"BREAKMETH(LampNew(), 'brightnessofit_ac')", {32}},
  };
  for (const auto& [command, expected] : cases) {
    breakpoints = {};
    EXPECT_EQ(shown(command), ".T.") << command;
    EXPECT_EQ(stops_in("TorchNew():shine():brightness"), expected) << command;
  }
}

TEST_F(Debugger, RefusesWhatCouldNeverStop) {
  for (const char* command : {"BREAKPOINT('nosuch')", "BREAKPOINT(1)", "BREAKPOINT('dbg_outer', 1, 11)", "BREAKFILE()",
                              "BREAKFILE('')", "BREAKEXP('')", "BREAKEXP('.T.', 0)", "BREAKMETH('nosuch', 'shine')",
                              "BREAKMETH('lamp', 'shine_xy')", "BREAKMETH(LampNew(), 'shine_as')"}) {
    EXPECT_EQ(shown(command), ".F.") << command;
  }
  EXPECT_FALSE(breakpoints.armed);

  for (int i = 0; i < Breakpoints::kUserSlots; ++i) EXPECT_EQ(shown("BREAKEXP('.F.')"), ".T.");
  EXPECT_EQ(shown("{BREAKPOINT('dbg_outer'), BREAKPOINT('dbg_outer', 1, 4)}"), "{.F., .T.}");
}

TEST_F(Debugger, ListsAndDeletesBreakpoints) {
  shown("{BREAKFILE('gone'), BREAKPOINT('dbg_inner_long', 21), BREAKEXP('Count > 1', 5), BREAKEXP('.T.', 10)}");
  const std::string out = test::run_in_child([] {
                            call("breakview", "d");
                            call("breakview", "Delete", 99);
                            return std::fflush(nullptr);
                          }).out;
  EXPECT_THAT(out, testing::MatchesRegex("\r?\nBP2:  dbg_inner_ \\(   21\\)\r?\nBP5: Count > 1\r?\nBP10: .T.\r?\n"
                                         "BP2: [^\n]*\nBP5: Count > 1"));
}

TEST_F(Debugger, GoesOnAsTheWindowAnswers) {
  const std::pair<std::deque<std::string>, Lines> cases[] = {
      {{"1", "1", "1", ".F."}, {11, 21, 22, 12}},
      {{"3", "2"}, {11, 12}},  // over the call, and only once
      {{".T."}, {11}},
  };
  for (const auto& [answers, expected] : cases) {
    replies = answers;
    __sig_quit = true;
    EXPECT_EQ(stops_in("dbg_outer()"), expected);
  }

  constexpr uint32_t kOtherBit = 0x100;
  _sstep = kOtherBit;
  replies = {"NIL"};
  shown("BREAKPOINT('dbg_outer')");
  EXPECT_EQ(stops_in("dbg_outer()"), Lines{11});
  EXPECT_EQ(_sstep, kOtherBit);
}

TEST_F(Debugger, TracesStatementsIntoAFile) {
  const test::TempFolder folder;
  shown("{BREAKPOINT('dbg_outer', 11), BREAKPOINT('dbg_outer', 12)}");
  replies = {"'no/such/folder'", "' steps.log '", ".F.", "' '", ".F."};
  EXPECT_EQ(stops_in("dbg_outer()"), (Lines{11, 11, 11, 12, 12}));
  EXPECT_THAT(test::read_file("steps.log"),
              testing::MatchesRegex("(        helpers    2[12]:dbg_inner_long\\(\\) \\([0-9]{10}\\)\n){2}"
                                    "       mainpart    12:dbg_outer\\(\\) \\([0-9]{10}\\)\n"));
  EXPECT_EQ(_sstep, 0u);
}

TEST_F(Debugger, AltdSwitchesAndEnters) {
  const std::pair<const char*, size_t> steps[] = {{"ALTD()", 1},    {"ALTD(7)", 0}, {"ALTD(.F.)", 0}, {"ALTD()", 0},
                                                  {"ALTD(.T.)", 0}, {"ALTD()", 1},  {"ALTD(0)", 0},   {"ALTD(2)", 1}};
  for (const auto& [command, entered] : steps) EXPECT_EQ(stops_in(command).size(), entered) << command;

  shown("{BREAKPOINT('dbg_outer'), ALTD(0)}");
  EXPECT_EQ(stops_in("dbg_outer()"), Lines{});
  EXPECT_EQ(shown("{SINGLESTEP(.T.), SINGLESTEP(.F.), SINGLESTEP()}"), "{.F., .T., .F.}");

  vgsRuntimeStatus.debugger = false;
  EXPECT_EQ(shown("{SINGLESTEP(.T.), SINGLESTEP()}"), "{.F., .F.}");
  EXPECT_EQ(stops_in("ALTD(2)"), Lines{});
}

}  // namespace
}  // namespace dv
