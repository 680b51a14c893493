#include <csignal>

#include "support/files.h"
#include "support/runtime.h"
#include "terminal/device/raw_keys.h"
#include "terminal/keys/input_map.h"
#include "terminal/support/terminal_session.h"

namespace dv::test {
namespace {

TerminalSession probe(const TerminalOptions& options = {}) { return {terminal_program("device_probe"), {}, options}; }

TEST(Display, PaintsGlyphsColoursAndTheLastCellWithoutScrolling) {
  TerminalSession session = probe();
  ASSERT_TRUE(session.wait_for("#"));
  EXPECT_EQ(session.row(0), "╔═╗☺üready");
  EXPECT_EQ(session.colour(0, 0), "W+/B");
  EXPECT_EQ(session.text(24, 79, 1), "#");
}

TEST(Display, UsesLineDrawingOutsideUtf8) {
  TerminalSession session = probe({.environment = {"LC_ALL=C"}});
  EXPECT_TRUE(session.wait_for_row(0, "┌─┐??ready"));
}

TEST(Display, FallsBackToAPlainTerminal) {
  for (const char* term : {"TERM", "TERM=no-such-terminal"}) {
    TerminalSession session = probe({.rows = 24, .environment = {term}});
    EXPECT_TRUE(session.wait_for("ready")) << term;
  }
}

TEST(Display, GivesTheTerminalBackAndLeavesThePicture) {
  TerminalSession session = probe();
  session.type("q");
  EXPECT_EQ(session.exit_code(), 0);
  EXPECT_TRUE(session.modes_restored());
  EXPECT_TRUE(session.cursor_visible());
  EXPECT_TRUE(session.shows("#"));
}

TEST(Display, GivesTheTerminalBackWhenTerminated) {
  TerminalSession session = probe();
  ASSERT_TRUE(session.wait_for("ready"));
  session.send_signal(SIGTERM);
  EXPECT_EQ(session.exit_code(), 128 + SIGTERM);
  EXPECT_TRUE(session.modes_restored());
  EXPECT_TRUE(session.cursor_visible());
}

// The session's program leads a process group that no shell could continue, so the system does not stop it: the
// terminal is given back, and taken again at once.
TEST(Display, GivesTheTerminalBackOnAStopAndTakesItAgain) {
  TerminalSession session = probe();
  ASSERT_TRUE(session.wait_for("ready"));
  const size_t before = session.output().size();
  session.send_signal(SIGTSTP);
  session.type("a");
  EXPECT_TRUE(session.wait_for_row(1, "97"));
  const std::string after = session.output().substr(before);
  const size_t left = after.find("\x1B[?1049l");
  ASSERT_NE(left, std::string::npos);
  EXPECT_NE(after.find("\x1B[?1049h", left), std::string::npos);
  EXPECT_EQ(session.row(0), "╔═╗☺üready");
  EXPECT_FALSE(session.modes_restored());
  session.type("q");
  EXPECT_EQ(session.exit_code(), 0);
  EXPECT_TRUE(session.modes_restored());
}

TEST(Keyboard, DeliversRawCodes) {
  TerminalSession session = probe();
  ASSERT_TRUE(session.wait_for("ready"));
  session.send_signal(SIGWINCH);
  session.type("aa" + keys::kEnd + keys::kShiftTab + keys::kCtrlLeft + keys::kBackspace + "ü€" + keys::alt('c') +
               "\x1B[1;3Q" + keys::kEscape + "x\x13\x11\x1A\x16\x1C\r\x1B");
  EXPECT_TRUE(session.wait_for_row(1, "97 97 358 20271 341 263 129 20302 302 27 120 19 17 26 22 28 13 27"));
}

TEST(Keyboard, EndsAtHangUp) {
  TerminalSession session = probe();
  ASSERT_TRUE(session.wait_for("ready"));
  session.hang_up();
  EXPECT_EQ(session.exit_code(), 0);
}

TEST(RawKeys, HaveTheirStandardInkeyCodes) {
  const std::pair<int, int> kCases[] = {{256, 0},   {257, 257}, {264, 264}, {265, 28},  {266, -1},  {274, -9},
                                        {275, -40}, {277, -10}, {287, -42}, {298, -29}, {310, -39}, {312, -47},
                                        {313, -48}, {327, -62}, {328, 328}, {338, 3},   {347, 6},   {358, 6}};
  for (const auto& [raw, inkey] : kCases) EXPECT_EQ(standard_inkey(raw), inkey) << raw;
  EXPECT_FALSE(standard_inkey(348));
}

TEST(RawKeys, MeetTheKeyMapFirstAndHigherCodesOnlyItsPairs) {
  const std::pair<int, int> kUnmapped[] = {{97, 97},  {266, -1},    {358, 6},       {1030, 0},
                                           {2048, 0}, {3000, 3000}, {20000, 20000}, {20007, 7}};
  for (const auto& [raw, inkey] : kUnmapped) EXPECT_EQ(dv_inputmap(raw), inkey) << raw;

  const TempFolder folder;
  write_file(folder.path() + "/keys.def", ":xterm\n 97:98\n 266:65\n 1030:77\n 2048:78\n");
  ASSERT_TRUE(call("scrinmap", folder.path() + "/keys.def", "xterm").is_true());
  const std::pair<int, int> kMapped[] = {{97, 98},  {266, 65},  {267, -2},    {1030, 77},
                                         {1031, 0}, {2048, 78}, {3000, 3000}, {20007, 7}};
  for (const auto& [raw, inkey] : kMapped) EXPECT_EQ(dv_inputmap(raw), inkey) << raw;
}

}  // namespace
}  // namespace dv::test
