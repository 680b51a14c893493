#include "terminal/support/terminal_session.h"

namespace dv::test {
namespace {

const std::string kBanner =
    std::string(14, '*') + " Enter expression, ? for help or Q to quit debugger " + std::string(14, '*');

struct Debugged : TerminalSession {
  explicit Debugged(const std::string& preparation = "NIL")
      : TerminalSession(terminal_program("debugged"), {preparation}) {}

  Result enter(const std::string& command, const std::string& answer) {
    type(command + keys::kEnter);
    return wait_for(answer);
  }
};

TEST(DebuggerWindow, StopsAtALineStepsOverACallShowsAVariableAndResumes) {
  Debugged session;
  ASSERT_TRUE(session.wait_for("MAIN/10>>>"));
  EXPECT_EQ(session.row(15), kBanner);
  EXPECT_FALSE(session.shows("under the strip"));
  ASSERT_TRUE(session.enter("BREAKFILE(11)", "[result:] .T."));
  ASSERT_TRUE(session.enter("b", "MAIN/11>>>"));
  ASSERT_TRUE(session.enter("BREAKPOINT('main')\rb", "MAIN/12>>>"));
  EXPECT_FALSE(session.shows("DOUBLED"));
  ASSERT_TRUE(session.enter("fruit + STR(_L->total, 2)", "[result:] pear 6"));
  ASSERT_TRUE(session.enter("_L->total := 50\r s ", "DOUBLED/21>>>"));
  ASSERT_TRUE(session.enter("", "MAIN/13>>>")) << "an empty line repeats the step";

  ASSERT_TRUE(session.enter("q", "total 100"));
  EXPECT_EQ(session.row(2), "     total 100, accepted '', console 1");
  EXPECT_EQ(session.colour(2, 5), "W+/B");
  EXPECT_EQ(session.row(15), "");
  EXPECT_EQ(session.row(20), "under the strip");
}

TEST(DebuggerWindow, RestoresTheAcceptedTextWithoutEvaluatingIt) {
  Debugged session("{__ACCEPT(), SET(17, .F.), DISPBEGIN(), SETCURSOR(0)}");
  ASSERT_TRUE(session.enter("FCREATE('x')", "** Console tempor. enabled, DISPBEGIN() deactivated **"));
  EXPECT_TRUE(session.cursor_visible());
  ASSERT_TRUE(session.enter(">steps", "Trace to 'steps' **"));
  ASSERT_TRUE(session.enter("'still ' + IIF(FILE('x'), 'made', 'none')", "still none"));
  ASSERT_TRUE(session.enter("Q", "total 12, accepted 'FCREATE('x')', console 0"));
  EXPECT_FALSE(session.cursor_visible());
  EXPECT_NE(session.file("steps").find("21:doubled()"), std::string::npos);
}

TEST(DebuggerWindow, ClaimsNoTraceThatCouldNotBeOpened) {
  Debugged session;
  ASSERT_TRUE(session.enter(">no/such/folder/steps\r'asked again'", "[result:] asked again"));
  EXPECT_FALSE(session.shows("Trace to"));
}

TEST(DebuggerWindow, MovesAndResizes) {
  Debugged session;
  session.type("w+5\r");
  ASSERT_TRUE(session.wait_for_row(4, kBanner));
  EXPECT_EQ(session.row(20), "under the strip");
  EXPECT_EQ(session.row(15), "");
  ASSERT_TRUE(session.enter("STR(TERMINALRO(), 2) + STR(MAXROW(), 2)", "[result:] 24 3"));
  ASSERT_TRUE(session.enter("w := 7\rw+100", " 107"));
  session.type("W-\r");
  ASSERT_TRUE(session.wait_for_row(20, kBanner));
  EXPECT_EQ(session.row(4), "");
  session.type("W-99\r");
  EXPECT_TRUE(session.wait_for_row(1, kBanner));
}

TEST(DebuggerWindow, PausesItsHelpAtEachPage) {
  Debugged session;
  ASSERT_TRUE(session.enter("?", "...any key..."));
  EXPECT_TRUE(session.shows("_DISPLPRIV ("));
  EXPECT_FALSE(session.shows("_DISPLPUBL ("));
  session.type(" ");
  ASSERT_TRUE(session.wait_for("close tracing"));
  EXPECT_FALSE(session.shows("<Enter> only"));
  session.type(" ");
  EXPECT_TRUE(session.wait_for("Quit debugger, restore"));
}

TEST(DebuggerWindow, AWrongExpressionGetsTheDefaultDialog) {
  Debugged session("ERRORBLOCK({|| QOUT('own handler')})");
  ASSERT_TRUE(session.enter("nosuch", "Ignore"));
  session.type("iy");  // ignore, and really
  ASSERT_TRUE(session.wait_until_gone("Ignore"));
  ASSERT_TRUE(session.enter("UPPER(fruit)", "[result:] PEAR"));
  EXPECT_FALSE(session.shows("own handler"));
}

TEST(DebuggerWindow, LeavesATextWindowAsItWas) {
  Debugged session("{win:open(12, 10, 18, 60), SETPOS(6, 0), QQOUT('in the window'), SETPOS(1, 1)}");
  ASSERT_TRUE(session.enter("UPPER(fruit)", "[result:] PEAR"));
  EXPECT_EQ(session.row(15), kBanner);
  ASSERT_TRUE(session.enter("q", "total 12"));
  EXPECT_EQ(session.text(13, 11, 8), "total 12");
  EXPECT_EQ(session.text(18, 10, 13), "in the window");
  EXPECT_EQ(session.row(20), "under the strip");
}

TEST(DebuggerWindow, OpensOnTheDebuggerKey) {
  Debugged session("DV_SET('debugkey', 15)");
  ASSERT_TRUE(session.enter("q", "total 12"));
  session.type(keys::ctrl('O'));
  ASSERT_TRUE(session.wait_for("MAIN/13>>>"));
  session.type("q\r");
  EXPECT_EQ(session.exit_code(), 0);
}

TEST(DebuggerWindow, StopsAgainInsideAnExpression) {
  Debugged session;
  ASSERT_TRUE(session.enter("BREAKPOINT('doubled')\rSINGLESTEP(.T.)\rSTR(doubled(21), 3)", "DOUBLED/21>>>"));
  ASSERT_TRUE(session.enter("q", "[result:]  42"));
  EXPECT_EQ(session.row(15), kBanner);
  EXPECT_TRUE(session.enter("q", "     total 12"));
}

TEST(DebuggerWindow, HelpIsTheMemoEditorsWhileOneRuns) {
  Debugged session("{HELP('nothing'), _tmemoedit()}");
  ASSERT_TRUE(session.wait_for("MAIN/10>>>"));
  EXPECT_EQ(session.row(3), "help on topic");
}

}  // namespace
}  // namespace dv::test
