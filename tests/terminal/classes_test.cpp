#include <gmock/gmock.h>

#include "core/runtime.h"
#include "core/status.h"
#include "support/child.h"
#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;

TEST(TerminalStatusBar, TheClockTicksDuringAKeyWaitAndNeverReachesThePrintFile) {
  ScriptSession script({
      {"{SET(24, 'out.prn'), SET(20, 'PRINTER'), _oStatusBar:show(), SETPOS(3, 4), _MESSAGE('Ready')}"},
      {"INKEY(0)"},
      {"{ROW(), COL(), STATBARMSG()}", R"({3, 4, "Ready"})"},
      {"_oStatusBar:disable()"},
  });
  ASSERT_TRUE(script.wait_for("Ready"));
  const std::string first = script.row(24);
  EXPECT_THAT(first, MatchesRegex("Ready {66}║[0-9:]{8}"));
  EXPECT_EQ(script.colour(24, 0), "B/W");
  EXPECT_TRUE(script.wait_until([&] { return script.row(24) != first; }));
  script.type("a");
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(24), "");
  EXPECT_EQ(script.file("out.prn"), "");
}

TEST(TerminalStatusBar, LeavesWindowsAndTheCursorAlone) {
  ScriptSession script({
      {"{_oStatusBar:show(), SETPOS(3, 4), SCROLL(1, 1, 2, 2), ROW() * 100 + COL()}[4]", "304"},
      {"win:open(22, 0, 24, 9, .T.)"},
      {"{QQOUT('a'), QOUT('b'), QOUT('last'), SCROLL(0, 0, 0, 3), STATBARMSG('covered up and not')}"},
      {"INKEY(0)"},
      {"{ROW(), COL(), win:close(), ROW(), COL()}", "{2, 4, 1, 3, 4}"},
  });
  ASSERT_TRUE(script.wait_for("and not"));
  const std::string first = script.row(24);
  ASSERT_TRUE(script.wait_until([&] { return script.row(24) != first; }));
  EXPECT_THAT(script.row(24), MatchesRegex("last {7}and not +║[0-9:]{8}"));
  EXPECT_EQ(script.cursor(), TerminalSession::Position(24, 4));
  script.type("a");
  ASSERT_TRUE(script.finish());
  EXPECT_TRUE(script.shows("covered up and not"));
}

TEST(TerminalStatusBar, AnItemDrawsItsFieldOnceAndItsTextUpToTheEdge) {
  ScriptSession script({
      {"{far := _TSTATBARI(0, 'edgeways', 'F', 75, 10), near := _TSTATBARI(0, 'near', 'N', 60, 6)}"},
      {"{SETPOS(3, 4), far:display(), near:display(), _TSTATBARI(3, '', 'C', 40, 3):display(), ROW(), COL()}[5]", "3"},
      {"{io:yxdisplay(24, 60, 'xxxxxx'), near:display(), far:data := 'wide', far:display()}"},
  });
  ASSERT_TRUE(script.finish());
  EXPECT_THAT(script.row(24), MatchesRegex(" {40}[0-9:]{8}║ {11}xxxxxx║ {8}wide"));
  EXPECT_EQ(script.row(23), "");
}

TEST(TerminalMessageLine, AMessageCoversTheScreenUntilItIsRemoved) {
  ScriptSession script({
      {"{SETPOS(24, 0), DEVOUT('underneath'), SET(36, 99), SET(24, 'out.prn'), SET(20, 'PRINTER')}"},
      {"{(area := _MESSAGE('longer text'))[1], area[2], area[4]}", "{24, 0, 10}"},
      {"{SETPOS(1, 2), STATUSMESS('new', 'W+/R'), ROW(), COL()}[4]", "2"},
      {"INKEY(0)"},
      {"{_MESSAGE(area), area[1]}", "{NIL, -1}"},
      {"{SETPOS(24, 0), DISPOUT('U'), SET(37, .T.), _MESSAGE('ten letter')[2]}[4]", "34"},
      {"{_MESSAGE(REPLICATE('x', 100))[4], _MESSAGE(''), _MESSAGE()}", "{79, NIL, NIL}"},
  });
  ASSERT_TRUE(script.wait_for_row(24, "newerneath"));
  EXPECT_EQ(script.colour(24, 0), "W+/R");
  script.type("a");
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(24), "Underneath");
  EXPECT_EQ(script.file("out.prn"), "");
}

TEST(TerminalPrinter, PrintScreenListsTheRowsAndLeavesTheProgramsPrintFileAlone) {
  ScriptSession script({
      {"{DEVPOS(1, 2), DEVOUT('shown', 'N/W'), SET(24, 'out.prn'), SET(20, 'PRINTER'), DEVOUT('one'), listed := ''}"},
      {"_oPrinter:execblock := {|p| __COPYFILE(listed := p:inputfilename, 'listing') == 0}"},
      {"{_oPrinter:execprintscreen(), FILE(listed), SET(17), SET(23)}", "{.T., .F., .T., .F.}"},
      {"{DEVPOS(0, 4), DEVOUT('two')}"},
  });
  ASSERT_TRUE(script.finish());
  const std::string listing = script.file("listing");
  EXPECT_THAT(listing, HasSubstr("\r\nPrint Screen in proc/fn SCRIPT/2 at "));
  EXPECT_THAT(listing, HasSubstr("\r\n 1:   shown" + std::string(73, ' ') + "\r\n 2: "));
  EXPECT_THAT(listing, HasSubstr("\r\n24: " + std::string(80, ' ') + "\r\n    ---------+"));
  EXPECT_THAT(listing, EndsWith("-+\r\n"));
  EXPECT_EQ(script.file("out.prn"), "one two");
}

TEST(TerminalObjects, ThereIsOneFontAndNoMouse) {
  ScriptSession script({
      {"{SET(58), FONTNEW('Arial', 10, 'BI'):normal}", R"({"terminal", .T.})"},
      {"{SET(99, .T.), FONTNEW('Arial', 10, 'BI'):attribchar(), SET(99, .F.)}[2]", R"("BI")"},
      {"{MCOL(), MROW(), MDBLCLK(), MPRESENT(), MSETCURSOR(.T.), MSHOW(), MSAVESTATE(), LEN(MSTATE())}",
       R"({0, 0, 1, .F., .F., 0, "", 11})"},
      {"{MLEFTDOWN(), MRIGHTDOWN(), MRESTSTATE(MSAVESTATE()), MSETBOUNDS(0, 0, 5, 5), MSETCLIP(0, 0, 5, 5), "
       "MSETPOS(1, 1), MROW()}",
       "{.F., .F., NIL, NIL, NIL, NIL, 0}"},
      {"{MDISELECT(0), MDICLOSE()}", "{0, -1}"},
      {"DV_SET('developer', .T.)"},
      {"MCOL()", "!902"},
      {"{MROW(), _oMouse:devwarning := .F., MCOL()}[3]", "0"},
  });
  ASSERT_TRUE(script.finish());
}

TEST(TerminalObjects, AFontOutsideTheTerminalModeEndsTheProgram) {
  const struct {
    IoMode mode;
    const char* reason;
  } kModes[] = {{kBasicMode, "_tFont{...} is not usable for Basic mode."},
                {kGuiMode, "_tFont{...} is not usable for GUI mode."},
                {kNoIoMode, "Cannot instantiate Font before Application."}};
  for (const auto& [mode, reason] : kModes) {
    const Outcome outcome = run_in_child([mode = mode] {
      vgsRuntimeStatus._GlobAppInit = mode;
      call("_tfontnew");
      return 0;
    });
    EXPECT_EQ(outcome.exit_code, 101) << reason;
    EXPECT_THAT(outcome.err, HasSubstr(std::string("\n\r*** ") + reason + "\n\r    "));
  }
}

}  // namespace
}  // namespace dv::test
