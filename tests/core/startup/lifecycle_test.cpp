#include <gmock/gmock.h>
#include <unistd.h>

#include <csignal>

#include "core/startup/signals.h"
#include "platform/clock.h"
#include "support/child.h"
#include "support/dbf_file.h"
#include "support/files.h"

namespace dv::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

class Lifecycle : public testing::Test {
 protected:
  static Outcome run(const std::vector<std::string>& arguments, const RunOptions& options = {}) {
    return run_program("lifecycle", arguments, options);
  }

  TempFolder folder_;
};

size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; ++at) ++count;
  return count;
}

TEST_F(Lifecycle, RunsInitStartAndExitProceduresWithoutTheRuntimesOptions) {
  const Outcome outcome = run({"-diag", "-IO=t", "-NoSpool", "a", "-io=t"});
  EXPECT_EQ(outcome.out, "[init a -io=t][start a -io=t][end][exit]\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_THAT(file_names(), ElementsAre(EndsWith(".diag")));
}

TEST_F(Lifecycle, OptionsCountOnlyInTheirOrder) {
  EXPECT_THAT(run({"-debugmask=7f", "-debugmask3=0x10000", "masks"}).out, HasSubstr("[7 0 65536]"));
  EXPECT_THAT(run({"-debugmask2=5", "-debugmask=3", "masks"}).out, HasSubstr("[0 5 0]"));
  EXPECT_THAT(run({"-DVversion"}).err, HasSubstr("Note: starting execution in FUNCTION/PROCEDURE lifecycle()\n"));
  EXPECT_THAT(run({"environment"}, {.environment = {{"DVTERM", "vt100"}}}).out, HasSubstr("[vt100]"));
  run({"-debugaout"});
  EXPECT_THAT(read_file("a.log"), HasSubstr("vgs_init() _GlobAppMode=4 all=0 gui=0 term=0 basic=1\n"));
}

TEST_F(Lifecycle, EachWayOutHasItsCode) {
  const struct {
    const char* scenario;
    int code;
    const char* last_output;
    const char* said = "";  // on standard error
  } kEnds[] = {
      {"quit", 7, "[start quit][exit]\n"},
      {"default_code", 9, "[end][exit]\n"},
      {"refuse", 0, "[init refuse][exit]\n"},
      {"clear_memory", 0, "[end][exit]\n\r"},
      {"quit_hard", 99, "[start quit_hard]"},
      {"quit_in_exit", 5, "[exit]\r\nFATAL ERROR 1105 during QUIT, exiting\r\n\r\n\n"},
      // A fatal error ends the program though its block returned, and says so at the end.
      {"fatal_swallowed", 2, "[start fatal_swallowed][exit]\n",
       "Fatal error 301 in LIFECYCLE(27)\nno memory available\nnone left\n"},
      {"break_off", 0, "[noticed][end][exit]\n"},
      {"break_held", 0, "[held][exit]\n"},
      {"break_held_in_scope", 0, "[held][exit]\n"},
      {"terminate_held", 128 + SIGTERM, "[held][exit]\n"},
      {"terminate_held_in_scope", 128 + SIGTERM, "[held][exit]\n"},
      // A second signal during the end ends at once, though not inside a write; the first names the exit code.
      {"hang_up_then_terminate", 128 + SIGHUP, "[start hang_up_then_terminate][exit]"},
      {"terminate_twice_held", 128 + SIGTERM, "[start terminate_twice_held][exit][held]"},
      // Before the orderly end has begun, a second signal is the same request.
      {"terminate_twice", 128 + SIGTERM, "[start terminate_twice][exit]\n"},
      // A signal that no statement served: at the return of the start procedure, or at the next call of a built-in.
      {"terminate_unmarked", 128 + SIGTERM, "[start terminate_unmarked][end][exit]\n"},
      {"terminate_in_dbeval", 128 + SIGTERM, "[start terminate_in_dbeval][400][end][exit]\n"},
      {"terminate_before_quit", 128 + SIGTERM, "[start terminate_before_quit][exit]\n"},
      {"terminate_then_hang_up", 128 + SIGTERM, "[start terminate_then_hang_up][exit]\n"},
  };
  for (const auto& end : kEnds) {
    SCOPED_TRACE(end.scenario);
    const Outcome outcome = run({end.scenario});
    EXPECT_EQ(outcome.exit_code, end.code);
    EXPECT_THAT(outcome.out, EndsWith(end.last_output));
    EXPECT_EQ(outcome.err, end.said);
  }
}

TEST_F(Lifecycle, AQuitDuringTheShutDownStillClosesTheTables) {
  for (const char* scenario : {"table", "table_quit_in_exit"}) {
    SCOPED_TRACE(scenario);
    run({scenario});
    const std::string table = read_file("t.dbf");
    ASSERT_GE(table.size(), 8u);
    EXPECT_EQ(table.substr(4, 4), std::string("\3\0\0\0", 4));  // the record count
    EXPECT_THAT(table, HasSubstr(" abc   def   ghi  "));
  }
}

// The end at once that a second signal brings still brings the table's header up to date and runs the handlers of an
// immediate exit.
TEST_F(Lifecycle, ASecondSignalDuringTheEndKeepsTheRecords) {
  const Outcome outcome = run({"table_terminate_in_exit"});
  EXPECT_EQ(outcome.exit_code, 128 + SIGTERM);
  EXPECT_THAT(outcome.out, EndsWith("[exit][cleaned]"));
  const std::string table = read_file("t.dbf");
  ASSERT_GE(table.size(), 8u);
  EXPECT_EQ(table.substr(4, 4), std::string("\3\0\0\0", 4));
  EXPECT_THAT(table, HasSubstr(" abc   def   ghi  "));
}

// A native program that marks no line, stopped by a signal in the middle of its appends: its next call of a built-in
// serves the end, which closes the table with every record that was appended counted.
TEST_F(Lifecycle, ASignalEndsANativeLoopOfAppendsInOrder) {
  const std::string program = built_program("lifecycle");
  Child harvest([&] {
    ::execl(program.c_str(), program.c_str(), "harvest", nullptr);
    return 127;
  });
  ASSERT_TRUE(file_appears("ready"));
  platform::sleep_ms(200);
  harvest.send_signal(SIGTERM);
  const Outcome outcome = harvest.wait();
  EXPECT_EQ(outcome.exit_code, 128 + SIGTERM);
  EXPECT_THAT(outcome.out, EndsWith("[start harvest][exit]\n"));

  const std::optional<DbfFile> table = read_dbf("crop.dbf");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->problem, "");
  ASSERT_GT(table->counted, 0u);
  constexpr size_t kHeader = 32 + 32 + 1, kWidth = 1 + 8;
  EXPECT_EQ(read_file("crop.dbf").size(), kHeader + table->counted * kWidth);  // and no record after them
  // The signal may come between an append and its FIELDPUT.
  for (uint32_t n = 1; n < table->counted; ++n) ASSERT_EQ(std::stoul(table->records[n - 1].values[0]), n);
  const std::string last = table->records.back().values[0];
  EXPECT_TRUE(last == std::string(8, ' ') || std::stoul(last) == table->counted) << last;
}

TEST_F(Lifecycle, AProgramThatCannotStartSaysWhy) {
  const struct {
    const char* build;
    int code;
    const char* message;
  } kFailures[] = {
      {"nameless", 2, "Start procedure not available"},
      {"wrong_start", 2, "Run-time error 308"},
      {"no_application", 1101 % 256, "ERROR 1101 in IoInit()"},
      {"no_mode", 1102 % 256, "ERROR 1102 unknown -io="},
      {"terminal", 1103 % 256,
       "ERROR 1103 -io=t switch of main/link does not match\n\rlink the program with "
       "Durvanta::durvanta_terminal\n"},
  };
  for (const auto& failure : kFailures) {
    const Outcome outcome = run({}, {.environment = {{"LIFECYCLE_BUILD", failure.build}}});
    EXPECT_EQ(outcome.exit_code, failure.code) << failure.build;
    EXPECT_THAT(outcome.out + outcome.err, HasSubstr(failure.message));
  }
  EXPECT_EQ(run({"base_class"}).exit_code, 101);
}

TEST_F(Lifecycle, AFaultNamesTheLineAndShutsDown) {
  const Outcome outcome = run({"segv"});
  EXPECT_THAT(outcome.err, HasSubstr("Protection fault on line 27 of lifecycle.\r\n    prg backtrace: LIFECYCLE/27"));
  EXPECT_THAT(outcome.out, EndsWith("[start segv][exit]\n"));
  EXPECT_EQ(outcome.exit_code, 2);

  const Outcome arithmetic = run({"fpe"});
  EXPECT_THAT(arithmetic.err, HasSubstr("Internal error (floating point)"));
  EXPECT_EQ(arithmetic.exit_code, 2);
}

TEST_F(Lifecycle, AnErrorThatNobodyCanAnswerAbortsAndIsLogged) {
  const Outcome outcome = run({"error"}, {.environment = {{"DVERRORLOG", "errors.log"}}});
  EXPECT_THAT(outcome.out, HasSubstr("\n| Run-time error 312 in LIFECYCLE(27)\n| Wrong argument type\n| in TEST()\n+"));
  EXPECT_THAT(outcome.out, HasSubstr("-1:Abort, 2:Ignore, 3:Callstack, 4:Debug-"));
  EXPECT_THAT(outcome.out, EndsWith("> [exit]\n"));
  EXPECT_EQ(outcome.exit_code, 2);

  const std::string log = read_file("errors.log");
  EXPECT_THAT(log, HasSubstr("\r\nRun-time error 312 in LIFECYCLE(27)\r\nWrong argument type\r\nin TEST()\r\n---\r\n"
                             "Source/Callstack  = lifecycle.prg LIFECYCLE/27\r\n"));
  EXPECT_THAT(log, HasSubstr("Running i/o mode  = B, compiled mode = Basic\r\n"));
  EXPECT_THAT(log, EndsWith("Current Database  = none\r\n"));
}

TEST_F(Lifecycle, TheErrorDialogCarriesOutEachChoice) {
  const struct {
    const char* scenario;
    const char* answers;
    size_t messages;
    bool goes_on;
  } kDialogs[] = {
      {"error", "1\n", 1, false},          // Abort
      {"error", "2\n2\n", 1, true},        // Ignore, confirmed
      {"error", "\n1\n1\n", 2, false},     // cancelled, not confirmed, Abort
      {"error", "2\n", 2, false},          // the input ends at the confirmation
      {"error", "3\n3\n2\n2\n", 2, true},  // Callstack and back
      {"error", "3\n1\n", 1, false},       // Abort from the call stack
      {"fatal", "\n", 1, false},           // cancelling cannot ignore it
  };
  for (const auto& dialog : kDialogs) {
    SCOPED_TRACE(dialog.answers);
    const Outcome outcome = run({dialog.scenario}, {.input = dialog.answers});
    EXPECT_EQ(occurrences(outcome.out, " in LIFECYCLE(27)"), dialog.messages);
    EXPECT_EQ(occurrences(outcome.out, "[end]"), dialog.goes_on);
    EXPECT_EQ(outcome.exit_code, dialog.goes_on ? 0 : 2);
  }
  EXPECT_THAT(run({"error"}, {.input = "3\n"}).out, HasSubstr("| lifecycle.prg     27: LIFECYCLE()"));
  EXPECT_THAT(run({"fatal"}).out, Not(HasSubstr("Ignore")));
}

TEST_F(Lifecycle, AnInterruptEndsTheProgramUnlessSomebodyDeclines) {
  EXPECT_THAT(run({"break"}, {.input = "1\n"}).out, EndsWith("> [end][exit]\n"));
  EXPECT_THAT(run({"break"}, {.input = "2\n"}).out, EndsWith("> [exit]\n"));
  EXPECT_THAT(run({"break"}).out, EndsWith("> [exit]\n"));
}

TEST_F(Lifecycle, OnePipeAnswersTwoAlerts) {
  const std::string box = "\n+" + std::string(74, '-') + "\n| Sure?\n+" + std::string(27, '-') + "0:Esc, 1:Yes, 2:No" +
                          std::string(28, '-') + "> ";
  EXPECT_THAT(run({"alerts"}, {.input = "2\n1\n"}).out, HasSubstr(box + "[2]" + box + "[1]"));
}

TEST(PointerProbe, TheSixthNestedFilterPassesTheFaultOnAndCountsAgain) {
  const ScopedValue nested(filter_nesting, 4);
  EXPECT_TRUE(ExceptionFilter({}, SourceLine::here(), false));
  EXPECT_EQ(filter_nesting, 4);
  filter_nesting = 5;
  EXPECT_FALSE(ExceptionFilter({}, SourceLine::here(), false));
  EXPECT_EQ(filter_nesting, 0);
}

TEST(PointerProbe, TellsWhatCanBeRead) {
  const int present = 0;
  EXPECT_TRUE(vgs_checkPtr(&present, "test"));
  EXPECT_FALSE(vgs_checkPtr(nullptr, "test"));
  EXPECT_FALSE(vgs_checkPtr(reinterpret_cast<void*>(16), "test"));
}

}  // namespace
}  // namespace dv::test
