// The browse readers on a pseudo-terminal: keys move the browse, and the way a reader is left tells READ where to go.
#include <unistd.h>

#include "forms/browse/table_fixture.h"
#include "support/files.h"

namespace dv::test {
namespace {

using namespace keys;

// Runs the browse until Esc and reports where it stands.
const char* const kRun = "{b:exec():selectedRe, RECNO(), b:rowPos, b:colPos}";

TEST(TableReader, TheRecordFollowsTheHighlight) {
  ScriptSession script(over_table({
      {kRun, "{2, 2, 2, 1}"},
      {kRun, "{22, 22, 2, 1}"},
      {kRun, "{22, 22, 2, 2}"},
      {kRun, "{200, 200, 20, 2}"},
      {kRun, "{161, 161, 20, 2}"},
      {kRun, "{1, 1, 1, 2}"},
  }));
  for (const std::string& keys : {kDown, kPageDown, kEnd, kCtrlPageDown, kPageUp + kPageUp + kDown, kCtrlPageUp}) {
    script.type(keys + kEscape);
  }
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(3), "    1 name1");
}

// Keys typed ahead cut the stabilising short; the reader still leaves with the record under the cursor.
TEST(TableReader, KeysTypedAheadLeaveTheResultsOnTheCursorRecord) {
  ScriptSession script(over_table({{"INKEY(0)", "32"}, {kRun, "{42, 42, 2, 1}"}}));
  script.type(" " + kPageDown + kPageDown + kDown + kEscape);
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(4), "   42 name42");
}

TEST(TableReader, AFrozenColumnStaysThroughPanEnd) {
  ScriptSession script(over_table({
      {R"(AEVAL(ARRAY(6), {|x, i| b:addColumn(TBCOLUMNNEW("More" + LTRIM(STR(i)), FIELDBLOCK("NAME")))}))"},
      {"b:freeze := 1"},
      {kRun, "{1, 1, 1, 8}"},
      {kRun, "{1, 1, 1, 2}"},
      {kRun, "{1, 1, 1, 1}"},
  }));
  script.type(kEnd + kEscape);
  ASSERT_TRUE(script.wait_for_row(1, "Id    More4                More5                More6"));
  // Paging left ends at the frozen column however often it is asked for.
  script.type(kShiftTab + kShiftTab + kShiftTab + kEscape);
  ASSERT_TRUE(script.wait_for_row(1, "Id    Name                 More1                More2"));
  script.type(kHome + kEscape);
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(1), "Id    Name                 More1                More2");
}

TEST(TableReader, ABrowseOpenedAfterAFailedSeekShowsTheTable) {
  ScriptSession script(over_table({
      {R"(DBCREATEINDEX("t", "ID", {|| FIELD->ID}))"},
      {"{DBSEEK(999), EOF()}", "{.F., .T.}"},
      {kRun, "{200, 200, 1, 1}"},
      {kRun, "{180, 180, 1, 1}"},
  }));
  ASSERT_TRUE(script.wait_for_row(3, "    0"));
  script.type(kUp + kEscape);
  ASSERT_TRUE(script.wait_for_row(3, "  200 name200"));
  script.type(kPageUp + kEscape);
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(3), "  180 name180");
}

// A read-only cell opens no editor: a marker says so until a key comes, and the record keeps its value.
TEST(TableReader, AReadOnlyCellShowsAMarkerInPlaceOfAnEditor) {
  ScriptSession script(over_table({
      {"{b:right(), b:getColumn(2):readOnly := .T., n := 0, b:onUpdate := {|| n++}}"},
      {"{b:exec():updated, n, FIELD->NAME}", R"({.F., 0, "name1               "})"},
  }));
  script.type(kEnter);
  ASSERT_TRUE(script.wait_for_row(0, std::string(50, ' ') + "Read-Only"));
  script.type("x");
  ASSERT_TRUE(script.wait_for_row(0, ""));
  script.type(kEscape);
  EXPECT_TRUE(script.finish());
}

// Enter typed ahead finds the browse unstable; the editor stabilises it first and opens over the cursor cell.
TEST(TableReader, AnEditTypedAheadOpensOverTheCursorCell) {
  ScriptSession script(over_table({
      {"{INKEY(0), b:right()}", "{32, OBJECT}"},
      {"{b:exec():selectedRe, TRIM(FIELD->NAME)}", R"({22, "x"})"},
  }));
  script.type(" " + kDown + kPageDown + kEnter);
  ASSERT_TRUE(script.wait_for_cursor(4, 6));
  script.type(ctrl('Y') + "x" + kEnter + kEscape);
  EXPECT_TRUE(script.finish());
}

TEST(TableReader, EscLeavesTheReadAndTabMovesOn) {
  ScriptSession script(over_table({
      {"{v := 'abc', GetList := {b, _TDVGET_(23, 0, 'v')}}"},
      {"{READMODAL(GetList), b:exitState, RECNO()}", "{.F., 7, 2}"},
      {"GetList := {b, _TDVGET_(23, 0, 'v')}"},
      {"{READMODAL(GetList), b:exitState, v, RECNO()}", R"({.T., 2, "xbc", 3})"},
  }));
  script.type(kDown + kEscape);
  script.type(kDown + kTab + "x" + kEnter);
  EXPECT_TRUE(script.finish());
}

TEST(TableReader, EnterEditsTheCellAndDownPastTheEndAppends) {
  ScriptSession script(over_table(
      {
          {"{b:canAppend := .T., n := 0, b:onUpdate := {|o, code| n += code}}"},
          {"b:right()"},
          {"{b:exec():updated, RECNO(), FIELD->NAME, n}", R"({.T., 3, "name3               ", 6})"},
          {"{LASTREC(), DBGOTO(1)}", "{3, .T.}"},
          {"FIELD->NAME", R"("one                 ")"},
      },
      2));
  script.type(kEnter + ctrl('Y') + "one" + kEnter);
  script.type(kDown + kDown + "name3" + kEnter + kEscape);
  ASSERT_TRUE(script.finish());
}

// The blank new record sorts first by the index: the browse goes to it, and the typed name goes into it.
TEST(TableReader, AnAppendedRecordIsEditedWhereverTheIndexPutsIt) {
  ScriptSession script(over_table(
      {
          {R"x({DBCREATEINDEX("t", "UPPER(NAME)", {|| UPPER(FIELD->NAME)}), DBGOTOP(), b:incrSearch := .T.})x"},
          {"{b:canAppend := .T., b:right(), b:refreshAll()}"},
          {"{b:exec():updated, RECNO(), FIELD->NAME, LASTREC()}", R"({.T., 3, "zed                 ", 3})"},
      },
      2));
  script.type(kDown + kDown + "zed" + kEnter + kEscape);
  ASSERT_TRUE(script.finish());
}

// A record that another process holds is not written; the user is told, and the table keeps its data.
TEST(TableReader, AnEditOfARecordThatAnotherProcessLocksChangesNothing) {
  const TempFolder folder;
  ScriptSession editor(over_table(
                           {
                               {"DBCLOSEAREA()"},
                               {R"(DBUSEAREA(.T., , "t", , .T.))"},
                               {"{DEVPOS(23, 0), DEVOUT('ready'), INKEY(0)}", "{NIL, NIL, 32}"},
                               {"b:right()"},
                               {"{b:exec():updated, RLOCK(), FIELD->NAME}", R"({.F., .F., "name1               "})"},
                           },
                           3),
                       {.folder = folder.path()});
  ASSERT_TRUE(editor.wait_for("ready"));
  ScriptSession holder({{R"(DBUSEAREA(.T., , "t", , .T.))"}, {"{DBGOTO(1), RLOCK()}", "{.T., .T.}"}},
                       {.folder = folder.path()});
  ASSERT_TRUE(holder.finish());
  editor.type(" " + kEnter + ctrl('Y') + "other" + kEnter);
  ASSERT_TRUE(editor.wait_for("in use by another process"));
  editor.type(kEnter + kEscape);
  EXPECT_TRUE(editor.finish());
}

// On a shared table an edit and an append lock what they change, and release no lock that the program held.
TEST(TableReader, ChangesToASharedTableKeepTheProgramsLocks) {
  ScriptSession script(over_table(
      {
          {"DBCLOSEAREA()"},
          {R"(DBUSEAREA(.T., , "t", , .T.))"},
          {"{DBGOTO(2), RLOCK(), DBGOTO(1), b:canAppend := .T., b:right()}"},
          {"{b:exec():updated, DBRLOCKLIST(), LASTREC(), FIELD->NAME}", R"({.T., {2}, 3, "new                 "})"},
          {"{DBGOTO(1), FIELD->NAME}", R"({.T., "one                 "})"},
      },
      2));
  script.type(kEnter + ctrl('Y') + "one" + kEnter + kDown + kDown + "new" + kEnter + kEscape);
  EXPECT_TRUE(script.finish());
}

TEST(TableReader, ABrowseThatCannotStabiliseStillReadsItsKeys) {
  ScriptSession script({{"b := TBROWSEDB(1, 0, 22, 79)"}, {"b:exec()", "!320"}, {"b:exitState", "-9"}});
  script.type(kEscape);
  EXPECT_TRUE(script.finish());
}

TEST(TableReader, AnAppendThatFailsChangesAndReportsNothing) {
  ScriptSession script(over_table(
      {
          {"DBCLOSEAREA()"},
          {R"(DBUSEAREA(.T., , "t", , .T., .T.))"},
          {"{n := 0, b:onUpdate := {|o, code| n += code}, b:canAppend := .T.}"},
          {"{b:exec():updated, LASTREC(), RECNO(), n}", "{.F., 2, 2, 0}"},
      },
      2));
  script.type(kDown + kDown + kEscape);
  EXPECT_TRUE(script.finish());
}

// A time-out inside READ hands control back to READ, which reads the browse again; Esc then ends the READ.
TEST(TableReader, ATimeOutInsideReadKeepsTheForm) {
  ScriptSession script(over_table({
      {"b:autoRefres := 1"},
      {"{READMODAL({b}), b:exitState, RECNO()}", "{.F., 7, 2}"},
  }));
  ASSERT_TRUE(script.wait_for_row(3, "    1 name1"));
  usleep(1500000);
  script.type(kDown + kEscape);
  EXPECT_TRUE(script.finish());
}

TEST(TableReader, AMemoCellIsEditedInAFramedWindow) {
  ScriptSession script({
      {R"(DBCREATE("m", {{"ID", "N", 5, 0}, {"NOTE", "M", 10, 0}}))"},
      {R"({DBUSEAREA(.T., , "m"), DBAPPEND(), FIELDPUT(2, "hello"), DBAPPEND(), DBGOTOP()})"},
      {"b := TBROWSEDB(1, 0, 22, 79)"},
      {R"(b:addColumn(TBCOLUMNNEW("Id", {|| FIELD->ID})):addColumn(TBCOLUMNNEW("Note", FIELDBLOCK("NOTE"))))"},
      {"{b:right(), b:getColumn(2):dataType}", R"({OBJECT, "M"})"},
      {"{b:exec():updated, TRIM(FIELD->NOTE)}", R"({.T., "hello!"})"},
  });
  ASSERT_TRUE(script.wait_for_row(2, "    0 <MEMO>"));
  script.type(kEnter);
  ASSERT_TRUE(script.wait_for_row(4, "  │hello                                                                     │"));
  EXPECT_EQ(script.text(3, 2, 3), "┌──");
  script.type(kEnd + "!" + ctrl('W'));
  ASSERT_TRUE(script.wait_for_row(4, ""));
  script.type(kEscape);
  EXPECT_TRUE(script.finish());
}

// Typed letters seek on the controlling index, in capitals when its key is; a letter that finds nothing rings.
TEST(TableReader, TypedLettersSeekOnTheIndex) {
  ScriptSession script(over_table({
      {R"x(DBCREATEINDEX("t", "UPPER(NAME)", {|| UPPER(FIELD->NAME)}))x"},
      {"{DBGOTOP(), b:incrSearch := .T., b:refreshAll()}"},
      {kRun, "{15, 15, 1, 1}"},
      {kRun, "{15, 15, 1, 1}"},
  }));
  script.type("name15" + kEscape);
  script.type("x" + kEscape);
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.bells(), 1);
  EXPECT_EQ(script.row(3), "   15 name15");
}

TEST(TableReader, PipedInputThatEndsEndsTheBrowse) {
  const TempFolder folder;
  write_file(folder.path() + "/keys", "\x1B[B\x1B[B");
  ScriptSession script(over_table({{kRun, "{3, 3, 3, 1}"}}), {.input_file = folder.path() + "/keys"});
  EXPECT_TRUE(script.finish());
}

TEST(TableReader, ATimeOutHandsControlBack) {
  ScriptSession script(over_table({
      {"b:autoRefres := 1"},
      {"{b:exec():exitState, RECNO()}", "{-9, 1}"},
  }));
  EXPECT_TRUE(script.finish());
}

// Tab and Shift+Tab set the exit state of a browse enabled in a READ, whatever it was; outside READ Esc and a
// time-out leave it as it was.
TEST(TableReader, OnlyTheKeysThatLeaveAReadSetTheExitState) {
  ScriptSession script(over_table({
      {"{b:getEnabled := .T., b:exitState := -9, b:exec():exitState}", "{.T., -9, 2}"},
      {"{b:exitState := -9, b:exec():exitState}", "{-9, 1}"},
      {"{b:getEnabled := NIL, b:exitState := 0, b:exec():exitState}", "{NIL, 0, 0}"},
      {"{b:exitState := 3, b:exec():exitState}", "{3, 3}"},
      {"{b:autoRefres := 1, b:exec():exitState, RECNO()}", "{NIL, 3, 1}"},
  }));
  script.type(kTab + kShiftTab + kEscape + kEscape);
  EXPECT_TRUE(script.finish());
}

TEST(ArrayReader, MovesThroughTheRowsAndAppendsABlankOne) {
  ScriptSession script({
      {"a := {{'one', 1, .T.}, {'two', 2, .F.}}"},
      {"b := _T_TBROWAR(0, 0, 5, 30, , , , , , a)"},
      {"b:addColumn(TBCOLUMNNEW('Word', .T.)):addColumn(TBCOLUMNNEW('N', .T.)):addColumn(TBCOLUMNNEW('L', .T.))"},
      {"b:canAppend := .T."},
      {"{b:exec():userArrayP, b:selectedRe, LEN(a), a[3]}", R"({3, 3, 3, {"new", 0, .F.}})"},
  });
  script.type(kDown + kDown + "new" + kEscape);  // the full field ends the edit
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(0), "Word N          L");
  EXPECT_EQ(script.row(3), "new           0 F");
}

}  // namespace
}  // namespace dv::test
