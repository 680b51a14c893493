#include <csignal>

#include "support/files.h"
#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

TEST(TerminalStartUp, MakesTheApplicationWindow) {
  ScriptSession script(
      {
          {"{oApplic == oAppWindow, oApplic:apptype, _appiotype, _InitIoDone, GetList}", R"({.T., "T", "T", .T., {}})"},
          {"{gcsetupfil, oApplic:attrib, oApplic:colsize, oApplic:currwinid()}", R"({"Abc.ini", 1, 1, 0})"},
          {"{oApplic:desktopsize(0), oApplic:currsize(7), oApplic:currsize(19)}", "{{24, 80}, 80, 0}"},
          {"oApplic:defsize({5, 9.6}, NIL, .F.)", "NIL"},
          {"oApplic:defsize()", "{5, 10, -1, -1, 24, 24, 24, 80}"},
          {"oApplic:colsize := 8"},
          {"{oApplic:col2pixel(2.5), oApplic:pixel2col(20), oApplic:colsizedef()}", "{20, 2.5, 1}"},
          {"oApplic:resize(20)"},
          {"{io:maxrow(), io:maxcol(), oApplic:prgargs()[2]}", R"({19, 79, "-setup= Abc.ini"})"},
      },
      {.rows = 24}, {"-setup= Abc.ini"});
  EXPECT_TRUE(script.finish());
}

TEST(TerminalStartUp, RefusesASecondApplication) {
  ScriptSession script({{"_tappnew()"}});
  EXPECT_TRUE(script.wait_for("the _tAppWindow class was already"));
  EXPECT_TRUE(script.modes_restored());
}

TEST(TerminalStartUp, RefusesASmallScreenUnlessTold) {
  ScriptSession refused({{"1"}}, {.cols = 55, .error_file = "errors"});
  ScriptSession allowed({{"io:maxcol()", "54"}}, {.cols = 55, .environment = {"DVTERM_SMALL=1"}});
  EXPECT_TRUE(allowed.finish());
  EXPECT_EQ(refused.exit_code(), 5);
  EXPECT_TRUE(refused.shows("current size = 55x25"));
}

TEST(TerminalStartUp, NeedsASpoolFileUnlessTold) {
  const TerminalOptions nowhere{.environment = {"DVOUTPUT=/no/such/folder"}, .error_file = "errors"};
  ScriptSession refused({{"1"}}, nowhere);
  ScriptSession allowed({{"1"}}, nowhere, {"-nospool"});
  EXPECT_TRUE(allowed.finish());
  EXPECT_EQ(refused.exit_code(), 99);
  EXPECT_NE(refused.file("errors").find("insufficient write permission"), std::string::npos);
}

// A fatal error ends the program even when its block returns, as the script's does, and standard error then says what
// failed. Here a column is given the field NAME's text for its block: of a field and a variable of one name, the
// field is what the name reads.
TEST(TerminalShutDown, AFatalErrorWhoseBlockReturnsIsSaid) {
  ScriptSession script({{R"(DBCREATE("t", {{"NAME", "C", 5, 0}}) .AND. DBUSEAREA(.T., , "t") .AND. DBAPPEND())", ".T."},
                        {"name := 'memv'"},
                        {"b := TBROWSEDB(1, 0, 10, 40)"},
                        {"b:addColumn(TBCOLUMNNEW('Name', name))"},
                        {"b:forceStable()"}},
                       {.error_file = "errors"});
  EXPECT_EQ(script.exit_code(), 2);
  EXPECT_EQ(script.file("errors"), "Fatal error 317 in SCRIPT(2)\nIllegal type\nblock missing in tbrowse Object\n");
}

TEST(TerminalShutDown, LeavesTheOutputAndNothingElse) {
  ScriptSession script({{"{io:setcursor(0), io:dispbegin(), io:qqout('last words')}"}, {"__QUIT(7)"}});
  EXPECT_EQ(script.exit_code(), 7);
  EXPECT_TRUE(script.modes_restored());
  EXPECT_TRUE(script.cursor_visible());
  EXPECT_EQ(script.row(0), "last words");
  EXPECT_EQ(file_names(script.folder()), std::vector<std::string>{});
}

TEST(TerminalShutDown, GivesTheTerminalBackAfterAHardQuit) {
  ScriptSession script({{"io:setcursor(0)"}, {"QUIT_HARD()"}});
  EXPECT_EQ(script.exit_code(), 99);
  EXPECT_TRUE(script.modes_restored());
  EXPECT_TRUE(script.cursor_visible());
}

TEST(TerminalShutDown, GivesTheTerminalBackAfterASignal) {
  for (const int signal : {SIGTERM, SIGSEGV}) {
    ScriptSession script({{"io:setcursor(0)"}}, {.error_file = "errors"});
    ASSERT_TRUE(script.finish());
    script.send_signal(signal);
    EXPECT_NE(script.exit_code(), 0);
    EXPECT_TRUE(script.modes_restored()) << signal;
    EXPECT_TRUE(script.cursor_visible()) << signal;
  }
}

TEST(TerminalShutDown, ReportsAFaultOnTheScreenThatStays) {
  ScriptSession script({{"io:qqout('picture')"}});
  ASSERT_TRUE(script.finish());
  script.send_signal(SIGSEGV);
  EXPECT_TRUE(script.wait_for("Protection fault"));
  EXPECT_FALSE(script.shows("picture"));
  EXPECT_TRUE(script.modes_restored());
}

}  // namespace
}  // namespace dv::test
