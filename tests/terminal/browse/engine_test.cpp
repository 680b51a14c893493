#include <random>

#include "forms/browse/table_fixture.h"

namespace dv::test {
namespace {

TEST(TerminalBrowse, TheRecordFollowsTheCursorDownAPageAndToTheEnd) {
  ScriptSession script(over_table({
      {"b:forceStable():rowCount", "20"},
      {"{b:down():forceStable():rowPos, RECNO()}", "{2, 2}"},
      {"{b:pageDown():forceStable():rowPos, RECNO()}", "{2, 22}"},
      {"{b:goBottom():forceStable():rowPos, RECNO()}", "{20, 200}"},
      {"{b:down():forceStable():hitBottom, RECNO(), b:pageDown():rowPos}", "{.T., 200, 20}"},
      {"{b:pageUp():forceStable():rowPos, RECNO()}", "{20, 180}"},
      {"{b:up():forceStable():rowPos, RECNO()}", "{19, 179}"},
      {"{b:goTop():forceStable():rowPos, RECNO(), b:up():forceStable():hitTop}", "{1, 1, .T.}"},
  }));
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(1), "Id    Name");
  EXPECT_EQ(script.text(2, 0, 3), "───");
  EXPECT_EQ(script.row(3), "    1 name1");
  EXPECT_EQ(script.row(22), "   20 name20");
  EXPECT_EQ(script.colour(3, 0), "N/W");  // the cursor cell
  EXPECT_EQ(script.colour(3, 6), "W/N");
  EXPECT_EQ(script.cursor(), (TerminalSession::Position{3, 0}));
}

TEST(TerminalBrowse, AFrozenColumnStaysWhileTheOthersPan) {
  ScriptSession script(over_table({
      {R"(AEVAL(ARRAY(6), {|x, i| b:addColumn(TBCOLUMNNEW("More" + LTRIM(STR(i)), FIELDBLOCK("NAME")))}))"},
      {"b:freeze := 1"},
      {"{b:forceStable():leftVisibl, b:rightVisib}", "{2, 4}"},
      {"{b:panEnd():forceStable():leftVisibl, b:rightVisib, b:colPos}", "{6, 8, 8}"},
      {"{b:scrollLeft(), b:forceStable():leftVisibl, b:rightVisib, b:colPos}", "{.T., 4, 6, 6}"},
  }));
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(1), "Id    More2                More3                More4");
  EXPECT_EQ(script.row(3), "    1 name1                name1                name1");
}

TEST(TerminalBrowse, ABrowseOpenedAtTheEndOfTheTableReachesItsRecords) {
  ScriptSession script(over_table({
      {"DBGOBOTTOM()"},
      {"{DBSKIP(1), EOF(), __TBROSKIP(0), EOF(), __TBROSKIP(1), EOF()}", "{1, .T., 0, .T., 0, .T.}"},
      {"{b:forceStable():rowPos, RECNO(), b:hitBottom}", "{1, 201, .F.}"},
      {"{b:up():forceStable():rowPos, RECNO()}", "{1, 200}"},
      {"{b:pageUp():forceStable():rowPos, RECNO()}", "{1, 180}"},
      {"{b:goBottom():forceStable():rowPos, RECNO()}", "{20, 200}"},
      {"{DBGOTO(199), __TBROSKIP(5), RECNO(), __TBROSKIP(-1), RECNO()}", "{.T., 1, 200, -1, 199}"},
  }));
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(3), "  181 name181");
  EXPECT_EQ(script.row(22), "  200 name200");
}

// Moves, refreshes, deletions, recalls and edits in a random order over a table with hidden records, deleted under SET
// DELETED or filtered out: after each, no record shows on two rows, the highlighted row shows the current record, and
// each edit, named after the record it was shown on, lands there.
TEST(TerminalBrowse, ARandomWalkOverHiddenRecordsEditsTheRecordsItShows) {
  constexpr int kRecords = 30;
  const std::vector<std::string> actions = {
      "b:down()",
      "b:up()",
      "b:pageDown()",
      "b:pageUp()",
      "b:goTop()",
      "b:goBottom()",
      "b:refreshAll()",
      // The highlighted record goes: the browse is shown again from where the table stands, or it stays on the screen.
      "b:forceStable(), DBDELETE(), b:refreshAll()",
      "b:forceStable(), DBDELETE()",
  };
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    std::mt19937 random(seed);
    // Half of the walks hide records by a filter too.
    const std::string filter = seed % 2 == 0 ? "DBOBJECT():setfilter({|| FIELD->ID % 4 != 2})" : "NIL";
    std::vector<Step> steps = {
        {"AEVAL({3, 7, 8, 11, 15, 19, 23, 27, 29, 30}, {|n| DBGOTO(n), DBDELETE()})"},
        {"SET(11, .T.)"},  // SET DELETED ON
        {filter},
        {"DBGOTOP()"},
        {"b:refreshAll()"},
        // The record number that the highlighted row shows: the records' IDs are their numbers.
        {"{cells := '', digits := ''}"},
        {"keep := {|x, i| IIF(ISDIGIT(SUBSTR(cells, i, 1)), digits += SUBSTR(cells, i, 1), NIL)}"},
        {"shown := {|r| r := IIF(r == NIL, b:rowPos, r), cells := SCREEN2CHR(SAVESCREEN(2 + r, 0, 2 + r, 4)), "
         "digits := '', AEVAL(ARRAY(LEN(cells)), keep), VAL(digits)}"},
        // A record that shows on two rows, or 0. A row shows one when its name begins there.
        {"{seen := {}, twice := 0}"},
        {"named := {|r, c| c := SCREEN2CHR(SAVESCREEN(2 + r, 6, 2 + r, 6)), 'n' $ c .OR. 'E' $ c}"},
        {"note := {|x, i, n| n := IIF(EVAL(named, i), EVAL(shown, i), 0), "
         "IIF(n > 0 .AND. ASCAN(seen, n) > 0, twice := n, AADD(seen, n))}"},
        {"doubled := {|| seen := {}, twice := 0, AEVAL(ARRAY(b:rowCount), note), twice}"},
    };
    for (int i = 0; i < 60; ++i) {
      const int choice = static_cast<int>(random() % (actions.size() + 3));
      std::string action;
      if (choice < std::ssize(actions)) {
        action = actions[choice];
      } else if (choice == std::ssize(actions)) {
        action = "DBGOTO(" + std::to_string(1 + random() % kRecords) + "), DBRECALL(), b:refreshAll()";
      } else {
        action = "b:forceStable(), EVAL(b:getColumn(2):block, 'E" + std::to_string(i) +
                 "@' + LTRIM(STR(EVAL(shown)))), b:refreshCurrent()";
      }
      // On a mismatch the step answers what the row showed, the record, the row and a record shown twice.
      steps.push_back({"(" + action +
                           ", b:forceStable(), IIF(EVAL(shown) == RECNO() .AND. EVAL(doubled) == 0, .T., "
                           "{EVAL(shown), RECNO(), b:rowPos, EVAL(doubled)}))",
                       ".T."});
    }
    steps.push_back({"DBCLOSEALL()"});
    ScriptSession script(over_table(steps, kRecords));
    EXPECT_TRUE(script.finish()) << "seed " << seed;
    const std::string table = script.file("t.dbf");
    const auto word = [&](size_t at) { return uint8_t(table[at]) | uint8_t(table[at + 1]) << 8; };
    const size_t header = word(8), length = word(10);
    int edited = 0;
    for (size_t at = header; at + length <= table.size(); at += length) {
      const std::string id = table.substr(at + 1, 5), name = table.substr(at + 6, 20);
      if (name[0] != 'E') continue;
      ++edited;
      EXPECT_EQ(name.substr(name.find('@') + 1, name.find(' ') - name.find('@') - 1), id.substr(id.rfind(' ') + 1))
          << "seed " << seed << ": " << name << " in the record with ID " << id;
    }
    EXPECT_GT(edited, 0) << "seed " << seed;
  }
}

// A record deleted under SET DELETED stays on its row until the browse moves: its row then goes to the next record, and
// no record shows on two rows.
TEST(TerminalBrowse, AMoveOffARecordDeletedUnderTheBrowseShowsEachRecordOnce) {
  struct Case {
    std::string before, move, rows, where;
  };
  const std::vector<Case> cases = {
      {"", "b:down()", "2 3 4 5", "{1, 2}"},
      {"b:down():down()", "b:up()", "1 2 4 5", "{2, 2}"},
      {"b:down():down()", "b:down()", "1 2 4 5", "{3, 4}"},
      {"b:down()", "b:pageDown()", "22 23 24 25", "{2, 23}"},
      // The last record goes: the one before keeps its row, and the cursor goes there.
      {"b:goBottom()", "b:pageUp()", "21 22 23 24", "{19, 39}"},
      {"b:goBottom()", "b:down()", "41 42 43 44", "{19, 59}"},
      {"b:goBottom()", "b:up()", "41 42 43 44", "{19, 59}"},
  };
  for (const Case& c : cases) {
    ScriptSession script(over_table(
        {
            {"SET(11, .T.)"},  // SET DELETED ON
            {"b:forceStable()"},
            {c.before.empty() ? "NIL" : c.before + ":forceStable()"},
            {"DBDELETE()"},
            {c.move + ":forceStable()"},
            {"{b:rowPos, RECNO()}", c.where},
        },
        60));
    EXPECT_TRUE(script.finish()) << c.before << " " << c.move;
    std::string rows;
    for (int row = 3; row <= 6; ++row) rows += (rows.empty() ? "" : " ") + std::to_string(std::stoi(script.row(row)));
    EXPECT_EQ(rows, c.rows) << c.before << " " << c.move;
  }
}

TEST(TerminalBrowse, SkipsOnAnEmptyTableMoveNothing) {
  ScriptSession script(over_table(
      {
          {"{__TBROSKIP(1), __TBROSKIP(-1), __TBROSKIP(0)}", "{0, 0, 0}"},
          {"{b:forceStable():rowPos, b:down():forceStable():hitBottom}", "{1, .T.}"},
      },
      0));
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(3), "    0");  // the blank record past the end
  EXPECT_EQ(script.row(4), "");
}

// A pending HitBottom does not count the rows of a redraw pass as drawn.
TEST(TerminalBrowse, ARedrawPassIsFinishedWhenTheBottomWasHit) {
  ScriptSession script(over_table(
      {
          {"b:goBottom():forceStable():rowPos", "3"},
          {R"(AEVAL(ARRAY(3), {|x, i| DBGOTO(i), FIELDPUT(2, "new" + LTRIM(STR(i)))}))"},
          {"DBGOTO(3)"},
          {"{b:down():refreshAll():forceStable():hitBottom, RECNO()}", "{.T., 3}"},
      },
      3));
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(3), "    1 new1");
  EXPECT_EQ(script.row(4), "    2 new2");
  EXPECT_EQ(script.row(5), "    3 new3");
}

TEST(TerminalBrowse, ColumnsJoinOneBrowseAtATime) {
  ScriptSession script({
      {"b := TBROWSENEW(2, 2, 10, 40)"},
      {"{c1 := TBCOLUMNNEW('A', {|| 1}), c2 := TBCOLUMNNEW('B', {|| 2}), c3 := TBCOLUMNNEW('C', {|| 3})}"},
      {"b:addColumn(c1):addColumn(c2):colCount", "2"},
      {"b:addColumn(c1)", "!345"},
      {"{b:setColumn(1, c3) == c3, c1:parent, c3:colPos, b:getColumn(1) == c3}", "{.T., NIL, 1, .T.}"},
      {"b:addColumn(c1):colCount", "3"},
      {"{b:delColumn(2) == c2, c2:parent, c2:colPos, c1:colPos}", "{.T., NIL, 0, 2}"},
      {"b:getColumn('1')", "!312"},
      {"b:getColumn(0)", "!313"},
      {"b:insColumn(0, c2)", "!313"},
      {"{b:insColumn(1, c2):colCount, c2:colPos, c3:colPos}", "{3, 1, 2}"},
  });
  EXPECT_TRUE(script.finish());
}

// Without a skip block, or without columns, a browse cannot become stable; forcing it stops at the first error.
TEST(TerminalBrowse, ForcingABrowseThatCannotStabiliseStops) {
  ScriptSession script({
      {"b := TBROWSENEW(2, 2, 10, 40)"},
      {"b:forceStable()", "!344"},
      {"b:skipBlock := {|n| 0}"},
      {"b:forceStable()", "!320"},
      {"b:addColumn(TBCOLUMNNEW('A', {|| 'a'})):forceStable():stable", ".T."},
  });
  EXPECT_TRUE(script.finish());
}

// Without a block for the end, a skip block that never runs dry has no end to walk to: the walk stops once it has
// passed more rows than the integers count, or at the first error.
TEST(TerminalBrowse, AWalkToAnEndThatNeverComesStops) {
  ScriptSession script({
      {"b := TBROWSENEW(2, 2, 10, 40)"},
      {"b:addColumn(TBCOLUMNNEW('A', {|| 'a'})):skipBlock := {|n| n * 100000}"},
      {"b:goBottom()", "!320"},
      {"b:goTop()", "!320"},
      {"{calls := 0, b:skipBlock := {|n| calls := calls + 1, IIF(calls == 3, nosuch(), NIL), n}}"},
      {"b:goBottom()", "!308"},
      {"calls", "3"},
  });
  EXPECT_TRUE(script.finish());
}

// The break key reaches a walk that cannot end, and each step of which takes a while: the program ends in the walk,
// before it has written its results.
TEST(TerminalBrowse, TheBreakKeyEndsAWalkThatCannotEnd) {
  ScriptSession script({
      {"{slow := {|| NIL}, b := TBROWSENEW(2, 2, 10, 40), b:addColumn(TBCOLUMNNEW('A', {|| 'a'}))}"},
      {"b:skipBlock := {|n| AEVAL(ARRAY(5000), slow), n}"},
      {"{_aGlobSetting[233] := 42, QOUT('walking')}"},
      {"b:goBottom()"},
  });
  ASSERT_TRUE(script.wait_for("walking"));
  script.type(keys::ctrl('C'));
  ASSERT_TRUE(script.wait_for("Do you really want to exit"));
  script.type("y");
  EXPECT_EQ(script.exit_code(), 42);
  EXPECT_EQ(script.file("results"), "");
}

TEST(TerminalBrowse, CellsTakeTheColoursOfTheirBlockAndRectangle) {
  ScriptSession script(over_table(
      {
          {"b:colorSpec := 'W/N,N/W,R/B,G/B,B/W'"},
          {"b:getColumn(2):colorBlock := {|v| {3, 4, 5}}"},
          {"b:down():forceStable():rowPos", "2"},
          {"b:colorRect({3, 1, 4, 1}, {3, 4}):rowPos", "2"},
      },
      5));
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.colour(3, 6), "R/B");  // another row
  EXPECT_EQ(script.colour(4, 6), "B/W");  // the cursor row
  EXPECT_EQ(script.colour(4, 0), "N/W");  // the cursor cell, outside the rectangle
  EXPECT_EQ(script.colour(5, 0), "R/B");  // inside the rectangle
  EXPECT_EQ(script.colour(3, 0), "W/N");
}

// The colour trace says how long the array was that a colour block answered.
TEST(TerminalBrowse, TheColourTraceCountsWhatTheColourBlockAnswered) {
  ScriptSession script(
      over_table({{"b:getColumn(2):colorBlock := {|v| {3, 4, 5}}"}, {"b:forceStable():stable", ".T."}}, 2),
      {.error_file = "errors"}, {"-debugmask2=0x80"});
  ASSERT_TRUE(script.finish());
  EXPECT_NE(script.file("errors").find("col=1/0 index=2 arrlength=3"), std::string::npos);
  EXPECT_NE(script.file("errors").find("col=0/0 index=0\n"), std::string::npos);
}

TEST(TerminalBrowse, VisibleColumnsAreMeasuredWhereTheyShow) {
  ScriptSession script(over_table({
      {R"(AEVAL(ARRAY(6), {|x, i| b:addColumn(TBCOLUMNNEW("More" + LTRIM(STR(i)), FIELDBLOCK("NAME")))}))"},
      {"b:forceStable():rightVisib", "4"},
      {"{b:colVisibleCoord(3), b:colPos, b:colVisibleCoord(5), b:colVisibleWidth(2), b:colVisibleWidth(6)}",
       "{27, 1, -999, 20, -99}"},
      {"{b:colWidth(0), b:colWidth(9), b:colWidth(1)}", "{-99, -99, 5}"},
  }));
  EXPECT_TRUE(script.finish());
}

// The standard key table moves the browse that applies the key.
TEST(TerminalBrowse, TheStandardKeysMoveTheBrowse) {
  ScriptSession script(over_table({
      {"b:setKeyDef()"},
      {"{b:applyKey(24), b:applyKey(3), b:forceStable():rowPos, RECNO(), b:applyKey(27), b:applyKey(13)}",
       "{0, 0, 2, 22, -1, 1}"},
  }));
  EXPECT_TRUE(script.finish());
}

// Ten columns of which three fit: a page to the left or right moves the window by its width.
TEST(TerminalBrowse, ScrollingByAPageMovesTheVisibleColumns) {
  ScriptSession script({
      {"b := TBROWSENEW(0, 0, 5, 31)"},
      {"b:skipBlock := {|n| 0}"},
      {R"(b:addColumn(TBCOLUMNNEW("C1", {|| "c1        "})))"},
      {R"(b:addColumn(TBCOLUMNNEW("C2", {|| "c2        "})))"},
      {R"(b:addColumn(TBCOLUMNNEW("C3", {|| "c3        "})))"},
      {R"(b:addColumn(TBCOLUMNNEW("C4", {|| "c4        "})))"},
      {R"(b:addColumn(TBCOLUMNNEW("C5", {|| "c5        "})))"},
      {R"(b:addColumn(TBCOLUMNNEW("C6", {|| "c6        "})))"},
      {R"(b:addColumn(TBCOLUMNNEW("C7", {|| "c7        "})))"},
      {R"(b:addColumn(TBCOLUMNNEW("C8", {|| "c8        "})))"},
      {R"(b:addColumn(TBCOLUMNNEW("C9", {|| "c9        "})))"},
      {R"(b:addColumn(TBCOLUMNNEW("C10", {|| "c10       "})))"},
      {"{b:colPos := 7, b:colPos := 6, b:forceStable():leftVisibl, b:rightVisib}", "{NIL, NIL, 5, 7}"},
      {"{b:scrollLeft(), b:forceStable():leftVisibl, b:rightVisib, b:colPos}", "{.T., 3, 5, 5}"},
      {"{b:colPos := 7, b:colPos := 6, b:scrollRight(), b:forceStable():leftVisibl, b:rightVisib, b:colPos}",
       "{NIL, NIL, .T., 7, 9, 7}"},
      {"{b:panEnd():scrollRight(), b:colPos, b:panHome():colPos, b:scrollLeft(), b:colPos}", "{.F., 10, 0, .F., 1}"},
  });
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(0), "C1         C2         C3");
  EXPECT_EQ(script.row(1), "c1         c2         c3");
}

// Frozen columns that fill the width leave no room for the others: their width is 0, never less.
TEST(TerminalBrowse, ColumnsBehindFrozenOnesThatFillTheWidthHaveNoWidth) {
  ScriptSession script({
      {"b := TBROWSENEW(2, 0, 10, 20)"},
      {"b:skipBlock := {|n| 0}"},
      {"b:addColumn(TBCOLUMNNEW('A', {|| REPLICATE('a', 30)})):addColumn(TBCOLUMNNEW('B', {|| 'b'}))"},
      {"b:freeze := 1"},
      {"{b:forceStable():leftVisibl, b:rightVisib, b:configure():colWidth(1), b:colWidth(2)}", "{0, 0, 21, 0}"},
  });
  EXPECT_TRUE(script.finish());
}

TEST(TerminalBrowse, HideShowsWhatWasUnderTheBrowseAndShowBringsItBack) {
  ScriptSession script({
      {"{DEVPOS(5, 0), DEVOUT('under the browse')}"},
      {"b := TBROWSENEW(4, 0, 8, 30)"},
      {"b:skipBlock := {|n| 0}"},
      {"b:addColumn(TBCOLUMNNEW('Word', {|| 'over'})):forceStable():nBottom", "8"},
      {"{b:hide(), INKEY(0)}", "{OBJECT, 32}"},
      {"{b:show(), INKEY(0)}", "{OBJECT, 32}"},
      {"{DEVPOS(5, 0), DEVOUT('scribble'), b:invalidate()}", "{NIL, NIL, OBJECT}"},
  });
  ASSERT_TRUE(script.wait_for_row(5, "under the browse"));
  EXPECT_EQ(script.row(4), "");
  script.type(" ");
  ASSERT_TRUE(script.wait_for_row(5, "over"));
  script.type(" ");
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(4), "Word");
  EXPECT_EQ(script.row(5), "over");
}

}  // namespace
}  // namespace dv::test
