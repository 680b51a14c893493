#include <gmock/gmock.h>

#include "core/eval/evaluator.h"
#include "core/startup/console.h"
#include "core/status.h"
#include "io/console/channels.h"
#include "support/child.h"
#include "support/files.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

// Evaluates the lines one after the other in a child process.
Outcome run(const std::vector<std::string>& lines, const std::string& input = "") {
  return run_in_child(
      [&] {
        for (const std::string& line : lines) exp_eval(line);
        return 0;
      },
      {.input = input});
}

TEST(Channels, EachFileHasItsOwnLineEndsAndAConsoleThatIsOffGetsNothing) {
  for (const std::string command : {"QOUT(", "QOUT2('R/W', NIL, ", "QOUT3(NIL, NIL, NIL, ", "QOUT6(,,,,,, "}) {
    SCOPED_TRACE(command);
    for (const std::string console : {".F.", ".T."}) {
      const TempFolder folder;
      const Outcome outcome = run({"SET(19, 'a.txt')", "SET(18, .T.)", "SET(22, 'e.txt')", "SET(21, .T.)",
                                   "SET(24, 'p.prn')", "SET(23, .T.)", "SET(25, 3)", "SET(93, .T.)",
                                   "SET(17, " + console + ")", command + "'a', 'b')", "QQOUT(CHR(0) + CHR(228))"});
      EXPECT_EQ(outcome.out, console == ".T." ? "\na b?\xE4" : "");
      EXPECT_EQ(read_file("a.txt"), "\na b\0\xE4"s);
      EXPECT_EQ(read_file("e.txt"), "\na b\0\xE4"s);
      EXPECT_EQ(read_file("p.prn"), "\r\n   a b\0\x84"s);
    }
  }
}

TEST(Channels, TakeAnyNumberOfValues) {
  std::string values, shown;
  for (int n = 1; n <= 60; ++n) {
    values += ", '" + std::to_string(n) + "'";
    shown += (n > 1 ? " " : "") + std::to_string(n);
  }
  const TempFolder folder;
  const Outcome outcome = run({"SET(19, 'a.txt')", "SET(18, .T.)", "QQOUT3(NIL, NIL, NIL" + values + ")",
                               "QOUT3(NIL, NIL, NIL" + values + ")", "QOUT6(,,,,," + values + ")"});
  EXPECT_EQ(outcome.out, shown + "\n" + shown + "\n" + shown);
  EXPECT_EQ(read_file("a.txt"), shown + "\n" + shown + "\n" + shown);
}

TEST(Channels, ThePrinterHeadCountsTheMargin) {
  flags.console = false;
  flags.print = true;
  settings.margin = 3.7;
  call("qout", "x");
  EXPECT_EQ(_prt_row, 1);
  EXPECT_EQ(_prt_col, 4);
}

TEST(Channels, WithoutAnIoObjectTheTextGoesToStandardError) {
  const ScopedValue<DVvar*> none(vgsRuntimeStatus._oStdIO, nullptr);
  EXPECT_EQ(run({"QOUT('x')"}).err, "\r\n!!x");
}

// Stands in for a mode's standard i/o object and keeps the output messages that it gets.
std::vector<std::string> messages;

void record(Method& m) {
  messages.emplace_back(m.name());
  for (const Value argument : m.args.from(1).first(4)) messages.back() += " " + show(argument);
}

DV_CLASS(_Recorder, _recordernew) { c.method("qout", record).method("qqout", record); }

TEST(Channels, TheScreenGetsTheOptionsOfItsModeAndTheFilesGetTheTextOnce) {
  const TempFolder folder;
  const ScopedValue<DVvar*> recorder(vgsRuntimeStatus._oStdIO, call("_recordernew"));
  call("set", Set::altfile, "a.txt");
  call("set", Set::alternate, true);
  const auto sent = [](IoMode mode, const char* line) {
    vgsRuntimeStatus._GlobAppInit = mode;
    exp_eval(line);
    return std::exchange(messages, {});
  };

  EXPECT_THAT(sent(kTerminalMode, "QOUT6('R', 'G', {}, 'P', NIL, NIL, 'a', .T.)"),
              ElementsAre(R"(qout NIL "R" NIL NIL)", R"(qqout "a" "R" NIL NIL)", R"(qqout " " "R" NIL NIL)",
                          R"(qqout ".T." "R" NIL NIL)"));
  EXPECT_THAT(sent(kGuiMode, "QQOUT6('R', 'G', {}, 'P', NIL, NIL, 'b')"), ElementsAre(R"(qqout "b" "G" {} "P")"));
  EXPECT_THAT(sent(kGuiMode, "QQOUT3('R', NIL, NIL, 'c')"), ElementsAre(R"(qqout "c" NIL NIL NIL)"));
  flags.console = false;
  flags.print_gui = true;
  EXPECT_THAT(sent(kGuiMode, "QOUT('d')"), ElementsAre("qout NIL", R"(qqout "d")"));
  EXPECT_EQ(read_file("a.txt"), "\na .T.bc\nd");
}

TEST(StandardOutput, EscapesControlCharactersByMode) {
  const std::string expected[] = {"\x1B\n",
                                  "\x1B\n?x",
                                  "^[^J^@x",
                                  "^[\n^@x",
                                  "\\033\\012\\000x",
                                  "{\\033}{\\012}{\\000}x",
                                  "0x1b0x0a0x00x",
                                  "{0x1b}{0x0a}{0x00}x",
                                  "CHR(27)CHR(10)CHR(0)x",
                                  "{CHR(27)}{CHR(10)}{CHR(0)}x"};
  for (int mode = 0; mode < std::ssize(expected); ++mode) {
    vgs_flagto.outmode = mode;
    EXPECT_EQ(run({"OUTSTD(.T., CHR(27) + CHR(10) + CHR(0) + 'x')"}).out, ".T. " + expected[mode]);
  }
  EXPECT_EQ(_raw_outMode("a\\b", true), "a\\\\b");
}

TEST(StandardOutput, WritesTheWholeTextOfALongNumber) {
  const Outcome outcome = run({"SET(3, 120)", "OUTSTD(1.7 * 10^307 / 3, '|')"});
  EXPECT_THAT(outcome.out, testing::MatchesRegex("5666[0-9]{303}\\.0{120} \\|"));
}

TEST(StreamScreen, ReachesAPositionByWritingForward) {
  const struct {
    const char* message;
    const char* output;
    const char* position;
  } kMoves[] = {
      {"setpos(2, 12)", "  ", "2 12"},
      {"setpos(2, 4)", "\n    ", "2 4"},
      {"setpos(4.6, 3.4)", "\n\n\n   ", "5 3"},
      {"setpos(0, 0)", "\n", "0 0"},
      {"setpos('a', 1)", "", "2 10"},
      {"qqout('a' + CHR(0) + CHR(13) + CHR(10) + 'cd')", "a?\ncd", "3 2"},
      {"devout('a' + CHR(0) + 'b')", "a", "2 11"},
      {"qout(5)", "\n", "3 0"},
      {"yxdisplay(3, 1, 'x')", "\n x", "3 2"},
      {"scroll()", "\n", "0 0"},
      {"scroll(1, 1, 5, 5)", "\n", "3 10"},
      {"beep(2, 1)", "\a\a", "2 10"},
  };
  for (const auto& move : kMoves) {
    const Outcome outcome =
        run({"_oStdIO:setpos(2, 10)", "_oStdIO:"s + move.message, "OUTERR(LTRIM(STR(ROW())), LTRIM(STR(COL())))"});
    EXPECT_EQ(outcome.out, "\n\n          "s + move.output) << move.message;
    EXPECT_EQ(outcome.err, move.position) << move.message;
  }
}

TEST(StandardInput, EachReaderLeavesTheRestToTheNext) {
  const Outcome outcome =
      run({"OUTERR(INSTDSTRING(), INSTDCHAR(0), __ACCEPT('Name: '), __ACCEPTSTR(), __WAIT('Key: '), "
           "_BALERT('?'), LEN(INSTDSTRING(9000)), INSTDSTRING() + INSTDCHAR(0) + __WAIT('') + '.')"},
          "one\r\nxAda\nyes\n  2.7\n" + std::string(5000, 'z'));
  EXPECT_THAT(outcome.err, testing::MatchesRegex("one x Ada Ada y +2 +5000 \\."));
  EXPECT_THAT(outcome.out, testing::StartsWith("\nName: \nKey: \n+---"));
}

TEST(BasicAlert, FramesItsOptions) {
  const auto last_line = [](const std::string& arguments) {
    const std::string out = run({"_BALERT('x', " + arguments + ")"}).out;
    return out.substr(out.find("| x") + 3);
  };
  const auto dashes = [](size_t count) { return std::string(count, '-'); };
  EXPECT_EQ(last_line("{}"), "\n+" + dashes(30) + " 0:Esc, 1:ok " + dashes(30) + "> ");
  EXPECT_EQ(last_line("NIL, NIL, .T., NIL, .F."), "\r\n+" + dashes(33) + " 1:ok " + dashes(34) + "> 0\r\n");
  EXPECT_EQ(last_line("REPLICATE('o', 70), NIL, NIL, NIL, .F."), "\n+1:" + std::string(70, 'o') + "-> ");
  EXPECT_EQ(last_line("REPLICATE('o', 71), NIL, NIL, NIL, .F."), "\n+-1:" + std::string(71, 'o') + "> ");
}

}  // namespace
}  // namespace dv::test
