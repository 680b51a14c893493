#include "support/files.h"
#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

TEST(TerminalColours, ReadBackInCanonicalForm) {
  ScriptSession script({
      {"io:setcolor('w+/b')", R"("W/N,N/W,N/N,N/N,N/W")"},
      {"io:setcolor('14/1, 1/14')", R"("+W/B,N/W,N/N,N/N,N/W")"},
      {"io:setcolor('[W*/RGB,,I,U/B,X/R]')", R"("+GR/B,B/GR,N/N,N/N,B/GR")"},
      {"io:setcolor('')", R"("*W/W,B/GR,N/W,U/B,X/R")"},
      {"io:setcolor()", R"("W/N,N/W,N/N,N/N,N/W")"},
      {"DV_SET('developer', .T.)"},
      {"io:setcolor('W/XYZ')", "!329"},
      {"io:setcolor('R++/N')", "!329"},
      {"{SETCOLOR('#FF0000/#000080'), LEFT(SETCOLOR(), 4)}[2]", R"("+R/B")"},
      {"io:iscolor()", ".T."},
  });
  EXPECT_TRUE(script.finish());
}

TEST(TerminalColours, AreAttributesOnAMonochromeScreen) {
  ScriptSession script({{"io:iscolor()", ".F."}, {"io:colorselect(1)"}, {"io:devout('a')"}, {"io:devout('b', 'R+/B')"}},
                       {.rows = 24, .environment = {"TERM=vt100"}});
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.colour(0, 0), "WI/N");
  EXPECT_EQ(script.colour(0, 1), "W+/N");
}

TEST(TerminalBoxes, AreDrawnInTheirOwnColour) {
  ScriptSession script({{"io:dispbox(3, 5, 1, 1, 2, 'W+/B')"},
                        {"io:dispbox(5, 0, 7, 2, '*')"},
                        {"io:dispbox(9, 2, 9, 4)"},
                        {"io:dispbox(22, 77, 99, 99, '12345678.')"},
                        {"{io:row(), io:col()}", "{23, 78}"}});
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(1) + script.row(2) + script.row(3), " ╔═══╗ ║   ║ ╚═══╝");
  EXPECT_EQ(script.colour(1, 1), "W+/B");
  EXPECT_EQ(script.row(6), "* *");
  EXPECT_EQ(script.colour(6, 0), "W/N");
  EXPECT_EQ(script.row(9), "  ───");
  EXPECT_EQ(script.text(22, 77, 3) + script.text(23, 77, 3) + script.text(24, 77, 3), "1238.4765");
}

TEST(TerminalOutput, NothingIsSentBetweenDispBeginAndDispEnd) {
  ScriptSession script({{"io:qqout('before')"},
                        {"io:inkey(0)"},
                        {"{io:dispbegin(), io:dispbegin(), io:dispcount()}", "{NIL, NIL, 1}"},
                        {"{io:clearscr(), io:qqout('after'), io:refresh(), FCLOSE(FCREATE('drawn'))}"},
                        {"io:inkey(0)"},
                        {"{io:dispend(), io:dispcount()}", "{NIL, 0}"}});
  ASSERT_TRUE(script.wait_for("before"));
  const std::size_t sent = script.output().size();
  script.type("a");
  ASSERT_TRUE(script.wait_until([&] { return file_exists(script.folder() + "/drawn"); }));
  ASSERT_TRUE(script.wait_for("before"));
  EXPECT_EQ(script.output().size(), sent);
  script.type("a");
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(0), "after");
}

TEST(TerminalOutput, DevOutWrapsUnderItsBeginning) {
  ScriptSession script({{"io:setpos(2, 77)"},
                        {"io:devout('abcdefgh')"},
                        {"{io:row(), io:col()}", "{4, 85}"},
                        {"io:devout('past the edge')"},
                        {"{io:row(), io:col()}", "{4, 98}"},
                        {"io:setpos(24, 77)"},
                        {"io:devout('1234567')"}});
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.text(2, 77, 3) + script.text(3, 77, 3) + script.text(4, 77, 3), "abcdefgh ");
  EXPECT_FALSE(script.shows("past"));
  EXPECT_EQ(script.text(24, 77, 3), "756");
}

TEST(TerminalOutput, LinesScrollAtTheBottom) {
  ScriptSession script({{"io:setpos(23, 0)"},
                        {"io:qqout('A' + CHR(13) + CHR(10) + 'B' + CHR(7))"},
                        {"io:qout('C' + CHR(10), 'R/B')"},
                        {"SET(17, .F.)"},
                        {"io:qqout('hidden')"},
                        {"{io:row(), io:col()}", "{24, 6}"}});
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(21) + script.row(22) + script.row(23) + script.row(24), "ABC");
  EXPECT_EQ(script.colour(23, 0), "R/B");
  EXPECT_EQ(script.bells(), 1);
}

TEST(TerminalOutput, LinesScrollAtTheBottomOfAResizedScreen) {
  ScriptSession script({{"oApplic:resize(3)"}, {"AEVAL({'a', 'b', 'c', 'd'}, {|line| QOUT(line)})"}});
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(0) + "|" + script.row(1) + "|" + script.row(2), "b|c|d");
}

TEST(TerminalOutput, SourceTextIsConvertedFromIso) {
  ScriptSession script({{"SET(88, .F.)"}, {"io:qqout(CHR(252))"}, {"io:devout(CHR(228))"}});
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(0), "üä");
}

TEST(TerminalCursor, IsHeldToTheScreen) {
  ScriptSession script({
      {"{io:setpos(-4, 500), io:row(), io:col()}", "{NIL, 0, 79}"},
      {"{io:setpos(2.6, 1.4), io:row(), io:col(20), io:col(NIL, 3), io:col()}", "{NIL, 3, 1, 20, 3}"},
      {"io:setpos(1)", "!403"},
      {"io:yxdisplay(5, 6, 'here')"},
      {"io:inkey(0)"},
      {"{io:setcursor(0), io:setcursor()}", "{1, 0}"},
      {"{io:maxrow(), io:maxcol(NIL, 4), io:maxcol()}", "{24, 79, 10}"},
  });
  EXPECT_TRUE(script.wait_for_cursor(5, 6));
  script.type("a");
  ASSERT_TRUE(script.finish());
  EXPECT_FALSE(script.cursor_visible());
}

TEST(TerminalRegions, ComeBackFromAVariableLengthField) {
  const TempFolder folder;
  ScriptSession script({
      {"io:qqout('abc')"},
      {"DBCREATE('screens', {{'PICTURE', 'V', 10, 0}})"},
      {"DBUSEAREA(.T., NIL, 'screens')"},
      {"DBAPPEND()"},
      {"VALTYPE(FIELD->picture := SAVESCREEN(0, 0, 0, 2))"},
      {"DBGOTO(1)"},
      {"VALTYPE(part := FIELD->picture)", R"("S")"},
      {"RESTSCREEN(2, 4, 2, 6, part)"},
  });
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(2), "    abc");
}

TEST(TerminalRegions, AreSavedScrolledAndRestored) {
  ScriptSession script({
      {"io:restscr()", ".F."},
      {"io:qqout('abc' + CHR(10) + 'def' + CHR(10) + 'ghi', 'G/R')"},
      {"VALTYPE(part := io:savescr(0, 1, 1, 2))", R"("S")"},
      {"copy := io:chr2screen(io:screen2chr(part))"},
      {"part := NIL"},
      {"io:savescr()"},
      {"io:clearscr()"},
      {"io:restscr()", ".T."},
      {"io:scroll(0, 0, 2, 1, 1)", ".T."},
      {"io:restscr(5, 10, 0, 0, copy)", ".T."},
      {"io:restscr(1, 1, 2, 2, 'text')", "!312"},
      {"io:chr2screen('~~short')", "!312"},
  });
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(0), "dec");
  EXPECT_EQ(script.row(5) + script.row(6), "          bc          ef");
  EXPECT_EQ(script.colour(5, 10), "G/R");
}

TEST(TerminalRegions, WiderThanAScreenStringAreRefused) {
  ScriptSession script({{"io:screen2chr(io:savescr(0, 0, 0, 256))", "!312"},
                        {"VALTYPE(io:chr2screen(io:screen2chr(io:savescr(0, 0, 0, 255))))", R"("S")"}},
                       {.cols = 257});
  EXPECT_TRUE(script.finish());
}

TEST(TerminalRegions, ConvertToAndFromDosScreens) {
  ScriptSession script({
      {"dos := 'A' + CHR(30) + 'B' + CHR(30) + 'C' + CHR(159) + CHR(10) + CHR(159)"},
      {"io:scrunix2dos(0, 0, 1, 1, io:scrdos2unix(5, 5, 6, 6, dos, .F.)) == dos", ".T."},
      {"io:scrdos2unix(0, 0, 1, 1, LEFT(dos, 7))", "NIL"},
      {"io:scrdos2unix(1, 1, 2, 2, dos)"},
      {"io:scrunix2dos(1, 1, 2, 2) == dos", ".T."},
  });
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(1) + script.row(2) + script.row(5), " AB C◙");
  EXPECT_EQ(script.colour(2, 1), "W+*/B");
}

}  // namespace
}  // namespace dv::test
