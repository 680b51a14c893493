#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

TEST(ConsoleSize, SetModeSucceedsOnlyForTheSizeThatTheTerminalHas) {
  ScriptSession script({{"{CONSOLESIZE()[7], CONSOLESIZE()[8]}", "{100, 30}"},
                        {"{io:setmode(40, 120), io:setmode('30', 100), io:setmode(30, 100)}", "{.F., .F., .T.}"},
                        {"{io:setmode(25, 80), MAXROW(), MAXCOL()}", "{.F., 29, 99}"}},
                       {.rows = 30, .cols = 100});
  EXPECT_TRUE(script.finish());
}

// Columns and rows of the text area are asked of the terminal, each at least 10; what is not given stays.
TEST(ConsoleSize, AsksTheTerminalForTheSizeOfItsTextArea) {
  ScriptSession script({{"{CONSOLESIZE({NIL, NIL, NIL, NIL, 100, 30})[5], CONSOLESIZE()[6]}", "{100, 30}"},
                        {"{a := CONSOLESIZE({-1, -1, -1, -1, 3}), {a[5], a[6], a[7], a[1]}}[2]", "{10, 30, 10, -1}"},
                        {"{CONSOLESIZE({'x'})[5], CONSOLESIZE({})[6], CONSOLESIZE(5)[8]}", "{10, 30, 30}"},
                        {"{oApplic:resize(24, 80), CONSOLESIZE()[5], CONSOLESIZE()[6]}", "{OBJECT, 80, 24}"}},
                       {.rows = 24, .cols = 80, .takes_resize_requests = true});
  EXPECT_TRUE(script.finish());
  EXPECT_NE(script.output().find("\x1B[8;30;100t"), std::string::npos);
  EXPECT_NE(script.output().find("\x1B[8;30;10t"), std::string::npos);
}

// A terminal that refuses leaves the size as it was, and one that does not report its window leaves its measures
// unknown.
TEST(ConsoleSize, KeepsTheSizeThatARefusingTerminalHas) {
  ScriptSession script({{"CONSOLESIZE({NIL, NIL, NIL, NIL, 100, 30})[5]", "80"},
                        {"a := CONSOLESIZE({10, 20, 400, 300})",
                         "{-1, -1, -1, -1, 80, 24, 80, 24, -1, -1, -1, -1, "
                         "-1, -1, -1, -1, -1, -1}"}},
                       {.rows = 24, .cols = 80});
  EXPECT_TRUE(script.finish());
  EXPECT_NE(script.output().find("\x1B[8;30;100t"), std::string::npos);
  EXPECT_EQ(script.output().find("\x1B[3;"), std::string::npos);
}

// The window of 80 by 24 cells of 10 by 20 pixels is 820 by 520 pixels on a screen of 1920 by 1080.
TEST(ConsoleSize, MeasuresAndMovesTheTerminalsWindow) {
  ScriptSession script(
      {{"CONSOLESIZE()", "{100, 50, 920, 570, 80, 24, 80, 24, 0, 1920, 0, 1080, -1, -1, -1, -1, 800, 480}"},
       {"ASIZE(CONSOLESIZE({10, 20}), 4)", "{10, 20, 830, 540}"},
       {"ASIZE(CONSOLESIZE({-1, -1, 5, 5}), 4)", "{550, 280, 1370, 800}"},
       {"ASIZE(CONSOLESIZE({NIL, -1}), 4)", "{550, 280, 1370, 800}"},
       {"ASIZE(CONSOLESIZE({NIL, NIL, 1000}), 4)", "{180, 280, 1000, 800}"},
       {"ASIZE(CONSOLESIZE({0, 0, 500, 300}), 4)", "{0, 0, 500, 300}"},
       {"ASIZE(CONSOLESIZE({5000, 5000}), 4)", "{1910, 1070, 2410, 1370}"},
       {"ASIZE(CONSOLESIZE({NIL, NIL, NIL, 100}), 4)", "{1910, 0, 2410, 300}"},
       {"ASIZE(CONSOLESIZE({1E308, -7, 3}), 4)", "{1910, 0, 1920, 300}"},
       {"{oApplic:move(40, 30), ASIZE(CONSOLESIZE(), 4)}[2]", "{30, 40, 40, 340}"}},
      {.rows = 24, .cols = 80, .window_at = std::pair{100, 50}});
  EXPECT_TRUE(script.finish());
}

// The start of a program asks the terminal nothing, so that one that does not answer holds up no start; a text
// argument reads what the system tells, and a program that wants the window's measures asks for them.
TEST(ConsoleSize, AsksTheTerminalNothingAsTheProgramStarts) {
  ScriptSession script(
      {{"io:qqout('started')"}, {"INKEY(0)", "13"}, {"{oApplic:currsize(1), CONSOLESIZE('T')[1]}", "{100, -1}"}},
      {.rows = 24, .cols = 80, .window_at = std::pair{100, 50}});
  ASSERT_TRUE(script.wait_for("started"));
  EXPECT_EQ(script.output().find("\x1B[13t"), std::string::npos);
  script.type(keys::kEnter);
  EXPECT_TRUE(script.finish());
  EXPECT_NE(script.output().find("\x1B[13t"), std::string::npos);
}

// Keys typed before the terminal answers are read with its answers, and kept.
TEST(ConsoleSize, KeepsTheKeysThatComeBeforeTheTerminalsAnswers) {
  ScriptSession script({{"io:qqout('go')"},
                        {"SLEEPMS(500)"},
                        {"CONSOLESIZE()[1]", "100"},
                        {"{INKEY(0), INKEY(0), INKEY(0), INKEY()}", "{97, 5, 98, 0}"}},
                       {.rows = 24, .cols = 80, .window_at = std::pair{100, 50}});
  ASSERT_TRUE(script.wait_for("go"));
  script.type("a" + keys::kUp + "b");
  EXPECT_TRUE(script.finish());
}

// DVCONSOLE places the window and sizes the text area as the program starts.
TEST(ConsoleSize, TakesThePlaceAndSizeOfDvconsole) {
  ScriptSession script({{"{a := CONSOLESIZE(), {a[1], a[2], a[5], a[6]}}[2]", "{10, 20, 100, 40}"}},
                       {.rows = 24,
                        .cols = 80,
                        .environment = {"DVCONSOLE=10,20,100,40"},
                        .takes_resize_requests = true,
                        .window_at = std::pair{300, 200}});
  EXPECT_TRUE(script.finish());
  // The window that has moved is not asked about again and again for the size that it had before.
  std::size_t questions = 0;
  for (std::size_t at = 0; (at = script.output().find("\x1B[13t", at)) != std::string::npos; ++at) ++questions;
  EXPECT_LE(questions, 4U);
}

}  // namespace
}  // namespace dv::test
