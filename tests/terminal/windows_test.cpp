#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

TEST(TerminalWindows, OnlyTheTopOneScrollsAndClosingRestoresWhatWasBeneath) {
  ScriptSession script({
      {"{io:setcolor('G/R'), io:setpos(4, 0), io:qqout('base line under them')}"},
      {"win:open(2, 2, 6, 12, .T.)", "1"},
      {"{io:setcolor('W/B'), io:qqout('lower')}"},
      {"win:open(3, 5, 5, 15, .T.)", "2"},
      {"{io:setcolor('N/BG'), io:qqout('1'), io:qout('2'), io:qout('3'), io:qout('4')}"},
      {"INKEY(0)"},
      {"{win:close(), io:row(), io:col(), LEFT(io:setcolor(), 3)}", R"({1, 0, 5, "W/B"})"},
      {"{win:close(), win:select(), io:row(), io:col(), LEFT(io:setcolor(), 3)}", R"({1, 0, 4, 20, "G/R"})"},
  });
  ASSERT_TRUE(script.wait_for_row(5, "     4"));
  EXPECT_EQ(script.row(2) + "|" + script.row(3) + "|" + script.row(4), "  lower|     2|ba   3          them");
  script.type("a");
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(2) + script.row(3) + script.row(4) + script.row(5), "base line under them");
  EXPECT_EQ(script.colour(4, 6), "G/R");
}

TEST(TerminalWindows, FrameCaptionAndShadowFollowAMove) {
  ScriptSession script({
      {"io:yxdisplay(13, 20, 'under the shadow')"},
      {"win:shadow('N+/R')", "-1"},
      {"win:open(1, 1, 3, 10, .T., 'Title')", "1"},
      {"io:qqout('in')"},
      {"win:move(10, 20)", "1"},
      {"win:move(10, 70)", "-1"},
      {"{win:rowtop(), win:rowtopform(), win:rowtopform(.T.), win:colright(), win:maxcol()}", "{10, 11, 1, 29, 7}"},
      {"{win:caption(), win:caption(), win:shadow(-1)}", R"({"Title", NIL, "N+/R"})"},
  });
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(1), "");
  EXPECT_EQ(script.text(10, 20, 10) + script.text(11, 20, 10), "┌─Title──┐│in      │");
  EXPECT_EQ(script.text(13, 20, 16), "under the shadow");
  EXPECT_EQ(script.colour(13, 20) + script.colour(13, 21) + script.colour(11, 30) + script.colour(10, 30),
            "W/NN+/RN+/RW/N");
  EXPECT_EQ(script.cursor(), TerminalSession::Position(11, 23));
}

TEST(TerminalWindows, ReuseTheLowestFreeId) {
  ScriptSession script({
      {"{win:closeall(), win:maxwinid(), win:close()}", "{-1, -1, 0}"},
      {"win:open(5, 5, 6, 40)", "!901"},
      {"@{said := '', old := ERRORBLOCK({|e| said += e:description + '|'}), win:open(5, -2, 6, 40), "
       "win:open(0, 0, 10, 2), ERRORBLOCK(old), said}[6]",
       R"("(warning);Open subwindow/Wopen(5,-2(0),6,40,[...]);not enought rows|)"
       R"((warning);Open subwindow/Wopen(0,0,10,2,[...]);not enought columns|")"},
      {"{win:open(-3, 0, 10, 100), win:maxrow(), win:maxcol(), win:maxrow(NIL, 0)}", "{1, 10, 79, 24}"},
      {"{win:open(1, 1, 5, 5), win:open(2, 2, 8, 8), win:close(2), win:open(3, 3, 9, 9)}", "{2, 3, 3, 2}"},
      {"{win:setfocus(NIL, 2), win:setfocus(NIL, 3), win:screensize(1), win:select()}", "{.T., .F., 3520, 2}"},
      {"{win:select(77), win:select(), win:closeall(), win:open(1, 1, 5, 5)}", "{2, 0, 0, 1}"},
      {"_twindowsnew()", "!901"},
  });
  EXPECT_TRUE(script.finish());
}

TEST(TerminalWindows, StayOnTheBoard) {
  ScriptSession script({
      {"{win:board(-1, 0, 30, 80), win:board(0, 0, 25, 80), win:overstep()}", "{-1, 0, -1}"},
      {"win:open(0, 0, 10, 40)"},
      {"{win:center(.T.), win:rowtop(), win:colleft()}", "{1, 7, 19}"},
      {"{win:movestep(1), win:movestep(2), win:rowtop(), win:colleft()}", "{NIL, NIL, 5, 24}"},
      {"win:board(0, 0, 20, 60)"},
      {"{win:colright(), win:colright(.T.), win:restore(), win:colleft()}", "{60, 64, .T., 20}"},
      {"{win:movestep(1), win:colleft(), win:move(0, 21)}", "{NIL, 20, -1}"},
      {"{win:overstep(.F., .F., .F., .T.), win:move(0, 39), win:movestep(1), win:colleft()}", "{0, 1, NIL, 39}"},
      {"win:move(3, 'x')", "!312"},
  });
  EXPECT_TRUE(script.finish());
}

TEST(TerminalWindows, NarrowTheirUsableArea) {
  ScriptSession script({
      {"{win:open(1, 1, 5, 5), win:open(5, 10, 14, 49, .T.)}"},
      {"{win:box(), win:box(2), win:maxrow(), win:maxcol()}", "{2, 2, 5, 35}"},
      {"{win:format(), win:format(5, 0, 5, 0), win:maxrow()}", "{2, 1, 9}"},
      {"{win:format(2, 2, -9, 2), win:rowtopform(), win:rowbottomform()}", "{2, 7, 14}"},
  });
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.text(5, 10, 2) + script.text(6, 10, 3), "╔═║╒═");
}

TEST(TerminalWindows, GoToScreenFilesAndBack) {
  ScriptSession script({
      {"win:open(0, 0, 2, 3, .T.)"},
      {"io:yxdisplay(2, 0, 'a' + CHR(1) + 'cd', NIL, NIL, 'R+/B')"},
      {"{win:screenfile('image'), io:scroll(), win:screenfile('image', .T.)}", "{48, .T., 48}"},
      {"{win:filescreen('absent'), win:filescreen('image', 48), win:filescreen('image')}", "{0, 48, 48}"},
      {"win:screenfile('/dev/full')", "-1"},
      {"DV_SET('developer', .T.)"},
      {"win:filescreen('image', 60)", "!902"},
  });
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(2), "a☺cd");
  EXPECT_EQ(script.file("image").substr(44, 4), std::string("\x21\x80\0d", 4));
}

}  // namespace
}  // namespace dv::test
