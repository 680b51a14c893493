#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

TEST(Alert, TakesOnlyItsOwnKeysAndLeavesEverythingAsItWas) {
  const std::string state = "{SETCOLOR(), ROW(), COL(), SETCURSOR(), READVAR(), SET(20), SET(31), SETKEY(-4) == f5}";
  ScriptSession script({
      {"{SETCOLOR('GR+/B'), SETPOS(11, 25), QQOUT(REPLICATE('under', 6)), SETPOS(3, 4), READVAR('mine')}"},
      {"{ran := .F., SETKEY(-4, f5 := {|| ran := .T.}), SET(31, .F.), SET(20, 'PRINT')}"},
      {"{before := " + state + ", picture := SCREEN2CHR(SAVESCREEN())}"},
      {"ALERT('Save it?;<<!left;>>!right', {'Yes', 'No', 'Later'}, NIL, NIL, NIL, 'Title')", "2"},
      {"ALERT('Again')", "0"},
      {"{after := " + state + ", SCREEN2CHR(SAVESCREEN()) == picture}[2]", ".T."},
      {"{same := .T., AEVAL(before, {|x, i| same := same .AND. x == after[i]})}"},
      {"{ran, same}", "{.F., .T.}"},
  });
  ASSERT_TRUE(script.wait_for("Later"));
  ASSERT_TRUE(script.wait_for_row(15, std::string(31, ' ') + "+---------------+"));
  EXPECT_EQ(script.text(9, 31, 17), "+Title----------+");
  EXPECT_EQ(script.text(10, 31, 17), "|   Save it?    |");
  EXPECT_EQ(script.text(11, 31, 17), "| left          |");
  EXPECT_EQ(script.text(12, 31, 17), "|         right |");
  EXPECT_EQ(script.text(14, 31, 17), "|  Yes No Later |");
  EXPECT_TRUE(script.wait_for_colour(14, 34, "W+/B"));
  EXPECT_EQ(script.colour(14, 38), "W+/R");
  script.type(keys::function(5) + keys::alt('x') + keys::kRight + keys::kEnter + keys::kEscape);
  EXPECT_TRUE(script.finish());
}

// Lines given as an array are not split, but their doubled and escaped semicolons still show as one.
TEST(Alert, LinesWithoutAMarkTakeTheUsualOne) {
  ScriptSession script({
      {"_aGlobSetting[152] := 3"},
      {"ALERT({'a;;b', 'c\\;d', '<<!left'})", "1"},
  });
  ASSERT_TRUE(script.wait_for_row(14, std::string(35, ' ') + "|  Ok  |"));
  EXPECT_EQ(script.text(10, 35, 8), "|  a;b |");
  EXPECT_EQ(script.text(11, 35, 8), "|  c;d |");
  EXPECT_EQ(script.text(12, 35, 8), "| left |");
  script.type(keys::kEnter);
  EXPECT_TRUE(script.finish());
}

TEST(Alert, WrapsAndTruncates) {
  const std::string lay_out = "_T_ALERTSI(@t, @l, @b, @r, @g, {'Yes', 'No'}, lines, .T.)";
  ScriptSession script({
      {"t := l := b := r := g := 0"},
      {"{lines := {'hi'}, " + lay_out + ", t, l, b, r, g}", R"({{"hi"}, .T., 10, 34, 14, 44, 1})"},
      {"lines := {REPLICATE('x', 200), '<<!' + REPLICATE('y', 70) + '-' + REPLICATE('z', 10)}"},
      {"{" + lay_out + ", LEN(lines[1]), LEN(lines[3]), LEN(lines[4]), lines[5]}",
       R"({.T., 76, 48, 74, "<<!zzzzzzzzzz"})"},
      {"lines := AFILL(ARRAY(22), 'line')"},
      {"{" + lay_out + ", LEN(lines), ATAIL(lines)}", R"({.F., 21, "...(message truncated)..."})"},
      {"{win:open(0, 0, 7, 3), lines := {'abc'}}"},
      {"{" + lay_out + ", lines}", R"({.T., {"a", "b", "c"}})"},
      {"lines := {'abcdefgh'}"},
      {"{" + lay_out + ", lines}", R"({.F., {"a", "b", "c", "...."}})"},
  });
  EXPECT_TRUE(script.finish());
}

TEST(Alert, LeavesAWindowThatIsTooSmallForIt) {
  ScriptSession script({
      {"{SETCOLOR('G/N'), base := SETCOLOR(), id := win:open(1, 1, 4, 12), SETCOLOR('N/BG'), own := SETCOLOR()}"},
      {"ALERT('A message wider than its window', {'One', 'Two'})", "2"},
      {"{win:select() == id, SETCOLOR() == own, win:maxwinid() == id, win:select(0) == id, SETCOLOR() == base}",
       "{.T., .T., .T., .T., .T.}"},
  });
  ASSERT_TRUE(script.wait_for("A message wider than its window"));
  script.type("t");
  EXPECT_TRUE(script.finish());
}

TEST(MessageBox, ShowsItsLooksAndGivesUpInTime) {
  ScriptSession script({
      {"{box := ERRORBOXNEW(NIL, 'No disk;in the drive'), SETKEY(411, mine := {|| NIL})}"},
      {"{box:caption := 'Oh', box:moveKeys := {{411, 0, 1}}}"},
      {"box:exec()", "1"},
      {"{SETKEY(411) == mine, box:moveKeysAv, win:maxwinid()}", "{.T., .T., -1}"},
      {"TEXTBOXNEW():exec(0.05)", "0"},
      {"MESSAGEBOX('Sure?', 8, {'Yes', 'No'}):exec()", "2"},
  });
  ASSERT_TRUE(script.wait_for("+Oh------------+"));
  ASSERT_TRUE(script.wait_for("| in the drive |"));
  EXPECT_TRUE(script.wait_for_colour(10, 36, "GR+/R"));
  script.type(keys::kEnter);
  ASSERT_TRUE(script.wait_for("Sure?"));
  script.type("n");
  EXPECT_TRUE(script.finish());
  EXPECT_FALSE(script.shows("Sure?"));
}

TEST(ErrorDialog, ShowsTheCallStackAndIgnores) {
  ScriptSession script({{"@nosuch()"}, {"1 + 1", "2"}});
  ASSERT_TRUE(script.wait_for("Callstack"));
  EXPECT_TRUE(script.shows("308"));
  script.type("c");
  ASSERT_TRUE(script.wait_for("Errormessage"));
  EXPECT_TRUE(script.shows("SCRIPT") || script.shows("script"));
  script.type("i");
  ASSERT_TRUE(script.wait_for("Are you sure"));
  script.type("y");
  EXPECT_TRUE(script.finish());
  EXPECT_TRUE(script.wait_until_gone("Are you sure"));
}

TEST(ErrorDialog, Aborts) {
  ScriptSession script({{"@nosuch()"}});
  ASSERT_TRUE(script.wait_for("Abort"));
  script.type(keys::kEnter);
  EXPECT_NE(script.exit_code(), 0);
  EXPECT_TRUE(script.modes_restored());
  EXPECT_EQ(script.file("results"), "");
}

TEST(InterruptKey, ItsOwnBoxNamesTheKey) {
  ScriptSession script({{"{_aGlobSetting[229] := .F., DV_SET('breakkey', 11), QOUT('running')}"}, {"INKEY(0)"}});
  ASSERT_TRUE(script.wait_for("running"));
  script.type(keys::ctrl('K'));
  ASSERT_TRUE(script.wait_for("Press the Interrupt Key (Ctrl+K)"));
  script.type(keys::ctrl('K'));
  EXPECT_EQ(script.exit_code(), 0);
}

TEST(InterruptKey, AsksAndClosesTheTables) {
  ScriptSession script({
      {"{_aGlobSetting[233] := 42, DBCREATE('t', {{'NAME', 'C', 8, 0}}), DBUSEAREA(.T., NIL, 't')}"},
      {"{DBAPPEND(), FIELDPUT(1, 'unsaved'), QOUT('running')}"},
      {"@SPIN()"},
  });
  ASSERT_TRUE(script.wait_for("running"));
  script.type(keys::ctrl('C'));
  ASSERT_TRUE(script.wait_for("Do you really want to exit"));
  script.type(keys::kEnter);
  ASSERT_TRUE(script.wait_until_gone("Do you really want to exit"));
  script.type(keys::ctrl('C'));
  ASSERT_TRUE(script.wait_for("Do you really want to exit"));
  script.type("y");
  EXPECT_EQ(script.exit_code(), 42);
  EXPECT_NE(script.file("t.dbf").find("unsaved"), std::string::npos);
  EXPECT_TRUE(script.modes_restored());
}

}  // namespace
}  // namespace dv::test
