// DBEDIT() on a shared table: what the keys change on disk, locks held elsewhere, FOR and WHILE, and the end of input.
#include <algorithm>
#include <random>
#include <sstream>

#include "forms/browse/table_fixture.h"
#include "support/files.h"

namespace dv::test {
namespace {

constexpr std::string_view kUntouched =
    "1 p1        |10|\n2 p2        |20|note 2\n3 p3        |30|note 3\n4 p4        |40|note 4\n"
    "5 p5        |50|note 5\n6 p6        |60|note 6\n7 p7        |70|note 7\n8 p8        |80|note 8\n";

// The browse's first data row is screen row 3.
class TableSession {
 public:
  explicit TableSession(const std::string& how, const std::string& input_file = "") {
    TerminalOptions options{.rows = 24, .cols = 80, .folder = folder_.path()};
    if (!input_file.empty()) {
      options.input_file = folder_.path() + "/" + input_file;
      write_file(options.input_file, "");
    }
    session_ =
        std::make_unique<TerminalSession>(terminal_program("table_edit"), std::vector<std::string>{how}, options);
  }

  TerminalSession* operator->() { return session_.get(); }
  const std::string& folder() const { return folder_.path(); }

  std::string dump() {
    EXPECT_EQ(session_->exit_code(), 0);
    return read_file(folder_.path() + "/dump");
  }
  std::string rows(int first, int last) const {
    std::string shown;
    for (int row = first; row <= last; ++row) shown += session_->row(row) + "\n";
    return shown;
  }

 private:
  TempFolder folder_;
  std::unique_ptr<TerminalSession> session_;
};

TEST(DbEdit, ChangesOnDiskExactlyWhatTheKeysDid) {
  TableSession table("edit");
  ASSERT_TRUE(table->wait_for("p8"));
  // The first name, and the second record's memo.
  table->type(keys::kEnter + keys::ctrl('Y') + "zed" + keys::kEnter);
  ASSERT_TRUE(table->wait_for_row(3, "zed        │  10 │ <Memo>"));
  table->type(keys::kDown + keys::kRight + keys::kRight + keys::kEnter);
  ASSERT_TRUE(table->wait_for("note 2"));
  table->type(keys::kInsert + "new " + keys::ctrl('W'));
  ASSERT_TRUE(table->wait_until_gone("note 2"));
  // An age typed and given up.
  table->type(keys::kLeft + keys::kDown + keys::kEnter + "99" + keys::kEscape);
  // A record appended, its memo left with Esc.
  table->type(keys::kCtrlPageDown + keys::kDown);
  ASSERT_TRUE(table->wait_for_row(10, "           │   0 │ <Memo>"));
  table->type("nine" + keys::kEnter + "55" + keys::kEnter);
  ASSERT_TRUE(table->wait_for("┌"));
  table->type("dropped" + keys::kEscape);
  ASSERT_TRUE(table->wait_for("Abort Edit (Y/N)?"));
  table->type("y");
  ASSERT_TRUE(table->wait_for_row(10, "nine       │  55 │ <Memo>"));
  // The first record deleted after the question.
  table->type(keys::kCtrlPageUp + keys::kDelete);
  ASSERT_TRUE(table->wait_for("Are you sure to delete record# 1"));
  table->type(keys::kRight + keys::kEnter);
  ASSERT_TRUE(table->wait_until_gone("Are you sure"));
  table->type(keys::kEscape);
  EXPECT_EQ(table.dump(),
            "1*zed       |10|\n2 p2        |20|new note 2 \n3 p3        |30|note 3\n4 p4        |40|note 4\n"
            "5 p5        |50|note 5\n6 p6        |60|note 6\n7 p7        |70|note 7\n8 p8        |80|note 8\n"
            "9 nine      |55|\n");
  // The lock that the program held stays, and the browse keeps none of its own.
  EXPECT_EQ(read_file(table.folder() + "/locks"), "8\n");
}

// After an edit the highlight stays on the edited record, and the next Enter edits that record again.
TEST(DbEdit, KeepsTheHighlightOnTheEditedRecord) {
  TableSession table("edit");
  ASSERT_TRUE(table->wait_for("p8"));
  table->type(keys::kDown + keys::kDown + keys::kEnter + keys::ctrl('Y') + "first" + keys::kEnter);
  ASSERT_TRUE(table->wait_for_row(5, "first      │  30 │ <MEMO>"));
  table->type(keys::kEnter + keys::ctrl('Y') + "second" + keys::kEnter);
  ASSERT_TRUE(table->wait_for_row(5, "second     │  30 │ <MEMO>"));
  table->type(keys::kEscape);
  std::string expected(kUntouched);
  expected.replace(expected.find("p3        "), 10, "second    ");
  EXPECT_EQ(table.dump(), expected);
}

// A memo opened and left unchanged, empty or not, writes nothing, and so has nothing to report.
TEST(DbEdit, AMemoLeftUnchangedIsNoChange) {
  TableSession table("edit");
  ASSERT_TRUE(table->wait_for("p8"));
  table->type(keys::kRight + keys::kRight + keys::kEnter + keys::ctrl('W') + keys::kDown + keys::kEnter);
  ASSERT_TRUE(table->wait_for("note 2"));
  table->type(keys::ctrl('W'));
  ASSERT_TRUE(table->wait_until_gone("note 2"));
  table->type(keys::kEscape);
  EXPECT_EQ(table.dump(), kUntouched);
  EXPECT_EQ(table->output().find("could not be saved"), std::string::npos);
}

// A memo emptied is saved as the editor gives it back, a line of one blank, with no complaint.
TEST(DbEdit, AMemoEmptiedIsSaved) {
  TableSession table("edit");
  ASSERT_TRUE(table->wait_for("p8"));
  table->type(keys::kRight + keys::kRight + keys::kDown + keys::kEnter);
  ASSERT_TRUE(table->wait_for("note 2"));
  table->type(keys::ctrl('Y') + keys::ctrl('W'));
  ASSERT_TRUE(table->wait_until_gone("note 2"));
  table->type(keys::kEscape);
  std::string expected(kUntouched);
  expected.replace(expected.find("note 2"), 6, " ");
  EXPECT_EQ(table.dump(), expected);
  EXPECT_EQ(table->output().find("could not be saved"), std::string::npos);
}

// With SET DELETED on, a record deleted from the browse gives its row to the next one, and the rows below show what
// the moves reach.
TEST(DbEdit, ARecordDeletedWithSetDeletedGivesItsRowToTheNext) {
  TableSession table("hidden");
  ASSERT_TRUE(table->wait_for("p8"));
  table->type(keys::kDelete);
  ASSERT_TRUE(table->wait_for("Are you sure to delete record# 1"));
  table->type(keys::kRight + keys::kEnter);
  ASSERT_TRUE(table->wait_until_gone("Are you sure"));
  ASSERT_TRUE(table->wait_for_row(4, "p3         │  30 │ <MEMO>"));
  EXPECT_EQ(table.rows(3, 5), "p2         │  20 │ <MEMO>\np3         │  30 │ <MEMO>\np4         │  40 │ <MEMO>\n");
  table->type(keys::kDown + keys::kEnter + keys::ctrl('Y') + "third" + keys::kEnter);
  ASSERT_TRUE(table->wait_for_row(4, "third      │  30 │ <MEMO>"));
  table->type(keys::kEscape);
  std::string expected(kUntouched);
  expected.replace(expected.find("1 p1"), 2, "1*");
  expected.replace(expected.find("p3        "), 10, "third     ");
  EXPECT_EQ(table.dump(), expected);
}

TEST(DbEdit, LeavesARecordThatAnotherProcessHoldsAndSaysSo) {
  TableSession holder("hold");
  ASSERT_TRUE(holder->wait_until([&] { return file_exists(holder.folder() + "/held"); }, "the lock"));
  TerminalOptions options{.rows = 24, .cols = 80, .folder = holder.folder()};
  TerminalSession editor(terminal_program("table_edit"), {"edit"}, options);
  ASSERT_TRUE(editor.wait_for("p8"));
  editor.type(keys::kDown + keys::kEnter + keys::ctrl('Y') + "taken" + keys::kEnter);
  ASSERT_TRUE(editor.wait_for("Record 2 is in use by another process"));
  editor.type(keys::kEnter);
  ASSERT_TRUE(editor.wait_for_row(4, "p2         │  20 │ <MEMO>"));
  editor.type(keys::kDown + keys::kDelete);
  ASSERT_TRUE(editor.wait_for("Are you sure to delete record# 3"));
  editor.type(keys::kRight + keys::kEnter + keys::kEscape);
  EXPECT_EQ(editor.exit_code(), 0);
  std::string expected(kUntouched);
  expected.replace(expected.find("3 p3"), 2, "3*");
  EXPECT_EQ(read_file(holder.folder() + "/dump"), expected);
  write_file(holder.folder() + "/release", "");
  EXPECT_EQ(holder->exit_code(), 0);
}

TEST(DbEdit, ShowsOnlyTheRecordsThatMeetForAndWhile) {
  TableSession table("scope");
  ASSERT_TRUE(table->wait_for("p6"));
  constexpr std::string_view kScope =
      "p2         │  20 │ <MEMO>\np4         │  40 │ <MEMO>\np6         │  60 │ <MEMO>\n"
      "           │     │\n";
  EXPECT_EQ(table.rows(3, 6), kScope);
  for (const std::string& keys :
       {keys::kPageDown + keys::kDown + keys::kDown + keys::kDown, keys::kCtrlPageDown + keys::kDown,
        keys::kCtrlPageUp + keys::kUp + keys::kPageUp, keys::kEnd + keys::kHome}) {
    table->type(keys);
    ASSERT_TRUE(table->wait_until([&] { return table.rows(3, 6) == kScope; }));
    EXPECT_FALSE(table->shows("p1") || table->shows("p3") || table->shows("p8"));
  }
  table->type(keys::kEscape);
  EXPECT_EQ(table.dump(), kUntouched);
}

TEST(DbEdit, EndsWhenNoKeyCanComeOnASharedTable) {
  TableSession table("edit", "no_keys");
  EXPECT_EQ(table.dump(), kUntouched);
}

TEST(DbEdit, ShowsNoMoreThanTheRecordLimitFromTheStartRecord) {
  const TempFolder folder;
  ScriptSession script({{"{DBCREATE('n', {{'ID', 'N', 3, 0}}), DBUSEAREA(.T., , 'n')}"},
                        {"AEVAL(ARRAY(20), {|x, i| DBAPPEND(), FIELDPUT(1, i * 10)})"},
                        {"DBGOTO(10)"},
                        {"DBEDIT(1, 0, 20, 40, {'ID'}, , , , , , , , , , 3)", "NIL"},
                        {"RECNO()", "12"}},
                       {.rows = 24, .cols = 80, .folder = folder.path()});
  const auto shown = [&] { return script.row(3) + "|" + script.row(4) + "|" + script.row(5) + "|" + script.row(6); };
  ASSERT_TRUE(script.wait_until([&] { return shown() == "100|110|120|"; }, "the limited rows"));
  for (const std::string& keys : {keys::kCtrlPageDown + keys::kDown + keys::kPageDown, keys::kCtrlPageUp + keys::kUp,
                                  keys::kPageUp + keys::kCtrlPageDown}) {
    script.type(keys);
    ASSERT_TRUE(script.wait_until([&] { return shown() == "100|110|120|"; }, "the limited rows"));
  }
  script.type(keys::kEscape);
  EXPECT_TRUE(script.finish());
}

// Under SET DELETED, the first record deleted within a record limit or a WHILE condition: the top of the browse is the
// next record then, shown once.
TEST(DbEdit, TheTopAfterTheFirstRecordIsDeletedShowsEachRecordOnce) {
  for (const std::string scope : {", , 5", ", 'ID < 6', "}) {
    const TempFolder folder;
    ScriptSession script({{"{DBCREATE('n', {{'ID', 'N', 3, 0}}), DBUSEAREA(.T., , 'n', , .F.)}"},
                          {"AEVAL(ARRAY(8), {|x, i| DBAPPEND(), FIELDPUT(1, i)})"},
                          {"{SET(11, .T.), DBGOTOP()}"},
                          {"DBEDIT(1, 0, 20, 40, {'ID'}, , , , , , , , " + scope + ", , .T., .F., .T.)", "NIL"}},
                         {.rows = 24, .cols = 80, .folder = folder.path()});
    const auto shown = [&] { return script.row(3) + "|" + script.row(4) + "|" + script.row(5) + "|" + script.row(6); };
    ASSERT_TRUE(script.wait_until([&] { return shown() == "  1|  2|  3|  4"; }, "the first rows")) << scope;
    script.type(keys::kDelete);
    ASSERT_TRUE(script.wait_for("Are you sure to delete record# 1"));
    script.type(keys::kRight + keys::kEnter);
    ASSERT_TRUE(script.wait_until([&] { return shown() == "  2|  3|  4|  5"; }, "the rows left")) << scope;
    script.type(keys::kDown);
    ASSERT_TRUE(script.wait_for_colour(4, 2, "N/W")) << scope;
    script.type(keys::kCtrlPageUp);
    ASSERT_TRUE(script.wait_for_colour(3, 2, "N/W")) << scope;
    script.wait_until([] { return true; });  // what is painted just after
    EXPECT_EQ(shown(), "  2|  3|  4|  5") << scope;
    script.type(keys::kEscape);
    EXPECT_TRUE(script.finish()) << scope;
  }
}

// A user function's edit takes the record out of the FOR condition near the top: the refresh gives its row to the next
// record shown, and the cursor stays on that one, whose row the search for the edited record comes back to.
TEST(DbEdit, AnEditThatFailsTheForConditionLeavesTheCursorOnTheRecordAfterIt) {
  const TempFolder folder;
  ScriptSession script(
      {{"{DBCREATE('n', {{'ID', 'N', 3, 0}}), DBUSEAREA(.T., , 'n', , .F.)}"},
       {"AEVAL(ARRAY(8), {|x, i| DBAPPEND(), FIELDPUT(1, i)})"},
       {"DBGOTOP()"},
       {"DBEDIT(1, 0, 20, 40, {'ID'}, {|nMode| IIF(nMode != 4, 1, IIF(LASTKEY() == 27, 0, (FIELDPUT(1, 3), 2)))}, , , "
        ", , , , 'ID % 3 != 0')",
        "NIL"},
       {"RECNO()", "5"}},
      {.rows = 24, .cols = 80, .folder = folder.path()});
  const auto shown = [&] { return script.row(3) + "|" + script.row(4) + "|" + script.row(5) + "|" + script.row(6); };
  ASSERT_TRUE(script.wait_until([&] { return shown() == "  1|  2|  4|  5"; }, "the first rows"));
  script.type(keys::kDown + keys::kDown);
  ASSERT_TRUE(script.wait_for_colour(5, 2, "N/W"));
  script.type("x");
  ASSERT_TRUE(script.wait_until([&] { return shown() == "  1|  2|  5|  7"; }, "the rows left"));
  script.wait_until([] { return true; });  // what is painted just after
  EXPECT_EQ(script.colour(5, 2), "N/W");
  script.type(keys::kEscape);
  EXPECT_TRUE(script.finish());
}

// The records that the rows of a DBEDIT() from screen row 1 on show, by their IDs in the first column, and the row
// highlighted in the second column (0 for none).
struct ShownRows {
  std::vector<int> ids;
  int highlighted = 0;
};
ShownRows shown_rows(const TerminalSession& screen) {
  constexpr int kFirst = 3, kLast = 22, kNameColumn = 6;
  ShownRows shown;
  for (int row = kFirst; row <= kLast; ++row) {
    const std::string id = screen.text(row, 0, 3);
    if (id.find_first_not_of(' ') == std::string::npos) continue;
    shown.ids.push_back(std::stoi(id));
    if (screen.colour(row, kNameColumn) == "N/W") shown.highlighted = shown.ids.back();
  }
  return shown;
}

// Moves, deletions and edits in a random order under SET DELETED and each kind of scope, each typed once the browse is
// stable (its user function counts the times it was told so, and the current record, on the last row). After each: no
// record shows on two rows, the highlighted one is the current record, a deletion asks about the record shown, and each
// edit, named after the record it was shown on, lands there.
TEST(DbEdit, ARandomWalkShowsEachRecordOnceAndEditsTheRecordsItShows) {
  // The arguments FOR, WHILE and the record limit.
  const std::vector<std::string> scopes = {"'ID % 3 != 0', , ", ", 'ID < 33', ", ", , 25",
                                           "'ID % 4 != 0', 'ID < 36', 20"};
  const std::vector<std::string> moves = {keys::kUp,       keys::kDown,       keys::kPageUp,
                                          keys::kPageDown, keys::kCtrlPageUp, keys::kCtrlPageDown};
  constexpr int kSteps = 40;
  for (const std::string& scope : scopes) {
    for (const unsigned seed : {1u, 2u}) {
      const std::string where = scope + ", seed " + std::to_string(seed);
      std::mt19937 random(seed);
      const TempFolder folder;
      ScriptSession script(
          with_hidden_records(
              {{"stable := 0"},
               {"DBEDIT(1, 0, 20, 40, {'ID', 'NAME'}, {|nMode, nCol, o| IIF(nMode <= 2, (DEVPOS(23, 0), "
                "DEVOUT(LTRIM(STR(++stable)) + ' ' + LTRIM(STR(RECNO())) + '     ')), NIL), "
                "_DBEDITUDF(nMode, nCol, o)}, , , , , , , " +
                    scope + ", , {.F., .T.}, .F., .T.)",
                "NIL"},
               {"{SET(11, .F.), edited := 0, wrong := 0}"},
               {"DBEVAL({|| IIF(LEFT(NAME, 1) == 'E', (edited++, IIF(VAL(SUBSTR(NAME, AT('@', NAME) + 1)) == ID, NIL, "
                "wrong++)), NIL)})"},
               {"{wrong, edited > 0}", "{0, .T.}"}}),
          {.rows = 24, .cols = 80, .folder = folder.path()});
      int stable = 0, current = 0;
      const auto settles = [&] {
        return script.wait_until([&] {
          std::istringstream last(script.row(23));
          int count = 0;
          last >> count >> current;
          return count > stable && (stable = count, true);
        });
      };
      ASSERT_TRUE(settles()) << where;
      script.type(keys::kRight);  // to the NAME column
      ASSERT_TRUE(settles()) << where;
      for (int i = 0; i < kSteps; ++i) {
        script.wait_until([] { return true; });  // what is painted just after
        const ShownRows shown = shown_rows(script);
        std::vector<int> sorted = shown.ids;
        std::ranges::sort(sorted);
        EXPECT_EQ(std::ranges::adjacent_find(sorted), sorted.end()) << where << ", step " << i << ": twice";
        ASSERT_EQ(shown.highlighted, current) << where << ", step " << i;
        const size_t choice = random() % (moves.size() + 2);
        if (choice < moves.size()) {
          script.type(moves[choice]);
        } else if (choice == moves.size()) {
          script.type(keys::kEnter + keys::ctrl('Y') + "E" + std::to_string(i) + "@" + std::to_string(current) +
                      keys::kEnter);
        } else {
          script.type(keys::kDelete);
          ASSERT_TRUE(script.wait_for("Are you sure to delete record# " + std::to_string(current) + " ")) << where;
          script.type(keys::kRight + keys::kEnter);
        }
        ASSERT_TRUE(settles()) << where << ", step " << i;
      }
      script.type(keys::kEscape);
      EXPECT_TRUE(script.finish()) << where;
    }
  }
}

// A WHILE condition alone does not move the start: the record there is shown, and the scope ends after it.
TEST(DbEdit, StartsWhereTheProgramStandsWithAWhileConditionAlone) {
  const TempFolder folder;
  ScriptSession script({{"{DBCREATE('n', {{'ID', 'N', 3, 0}}), DBUSEAREA(.T., , 'n')}"},
                        {"AEVAL(ARRAY(20), {|x, i| DBAPPEND(), FIELDPUT(1, i * 10)})"},
                        {"DBGOTO(10)"},
                        {"DBEDIT(1, 0, 20, 40, {'ID'}, , , , , , , , , 'ID < 50')", "NIL"},
                        {"RECNO()", "10"}},
                       {.rows = 24, .cols = 80, .folder = folder.path()});
  ASSERT_TRUE(script.wait_for_row(3, "100"));
  EXPECT_EQ(script.row(4), "");
  script.type(keys::kEscape);
  EXPECT_TRUE(script.finish());
}

// Every edit, of the appended record too, is told with 2; the append itself is told nothing.
TEST(DbEdit, TellsOnUpdateOfEveryEditAndNotOfTheAppend) {
  const TempFolder folder;
  ScriptSession script(
      {{"{DBCREATE('u', {{'ID', 'N', 3, 0}, {'NAME', 'C', 5, 0}}), DBUSEAREA(.T., , 'u'), DBAPPEND()}"},
       {"{cUpdates := '', bUpdate := {|o, n| cUpdates += STR(n, 1)}}"},
       {"DBEDIT(1, 0, 10, 40, , {|nMode, nCol, oBrowse| IIF(nMode == 5, oBrowse:onupdate := bUpdate, NIL), "
        "_DBEDITUDF(nMode, nCol, oBrowse)}, , , , , , , , , , , .T., .T.)",
        "NIL"},
       {"{cUpdates, u->ID, u->NAME, DBGOTO(1), u->ID, RECCOUNT()}", "{\"222\", 8, \"x    \", .T., 5, 2}"}},
      {.rows = 24, .cols = 80, .folder = folder.path()});
  ASSERT_TRUE(script.wait_for("NAME"));
  script.type(keys::kEnter + "5" + keys::kEnter);
  ASSERT_TRUE(script.wait_for_row(3, "  5 │"));
  script.type(keys::kDown + "8" + keys::kEnter + "x" + keys::kEnter);
  ASSERT_TRUE(script.wait_for_row(3, "  8 │ x"));
  script.type(keys::kEscape);
  EXPECT_TRUE(script.finish());
}

// An append edits the field columns in turn and passes over a computed one.
TEST(DbEdit, AnAppendEditsTheFieldColumnsOnly) {
  const TempFolder folder;
  ScriptSession script(
      {{"{DBCREATE('u', {{'ID', 'N', 3, 0}, {'NAME', 'C', 5, 0}}), DBUSEAREA(.T., , 'u'), DBAPPEND()}"},
       {"DBEDIT(1, 0, 10, 40, {'ID', 'ID * 2', 'NAME'}, '_DBEDITUDF', , , , , , , , , , , .T., .T.)", "NIL"},
       {"{u->ID, u->NAME, RECCOUNT()}", "{8, \"x    \", 2}"}},
      {.rows = 24, .cols = 80, .folder = folder.path()});
  ASSERT_TRUE(script.wait_for("NAME"));
  script.type(keys::kDown + "8" + keys::kEnter + "x" + keys::kEnter);
  ASSERT_TRUE(script.wait_for_row(3, "  8 │         16 │ x"));
  script.type(keys::kEscape);
  EXPECT_TRUE(script.finish());
}

TEST(DbEdit, RefusesWhatItCannotBrowseAndKeepsLiteralsOfComputedColumns) {
  const TempFolder folder;
  ScriptSession script(
      {{"DBEDIT()", "!322"},
       {"DBCREATE('t', {{'ID', 'N', 3, 0}})"},
       {"DBUSEAREA(.T., , 't')"},
       {"{DBAPPEND(), FIELDPUT(1, 7)}"},
       {"DBEDIT(5, 0, 5, 40)", "!313"},
       {"DBEDIT(1, 0, 10, 40, {5, ''})", "!313"},
       // A table without fields, and columns that name none: nothing to browse, and nothing to say.
       {"{h := FCREATE('z.dbf'), FWRITE(h, CHR(3) + CHR(126) + CHR(1) + CHR(1) + REPLICATE(CHR(0), 4) + CHR(33) + "
        "CHR(0) + CHR(1) + REPLICATE(CHR(0), 21) + CHR(13) + CHR(26)), FCLOSE(h), DBUSEAREA(.T., , 'z'), FCOUNT()}[5]",
        "0"},
       {"DBEDIT(1, 0, 10, 40, ';')", "!313"},
       {"{DBEDIT(1, 0, 10, 40, 5), DBEDIT(1, 0, 10, 40), DBCLOSEAREA(), DBSELECTAREA('t'), ALIAS()}",
        R"({NIL, NIL, .T., .T., "T"})"},
       {"{SETPOS(20, 7), DBEDIT(1, 0, 10, 40, , {|nMode| nMode != 5}), ROW(), COL()}", "{NIL, NIL, 20, 7}"},
       // A macro in the name of the user function is substituted (a literal would have it substituted before).
       {"{cFunction := '_DBEDITUDF', cDouble := 'id * 2', cGot := '', SETKEY(-1, {|p, l, v| cGot += p + STR(l) + v})}"},
       {"DBEDIT(1, 0, 10, 40, {\"'ab' + STR(t->id, 2)\", 'id', '', '&' + 'cDouble'}, '&' + 'cFunction', , , , , , , "
        "'ID > 5')",
        "NIL"},
       // F2's block hears of the procedure that called DBEDIT() and of the column.
       {"cGot", "\"SCRIPT         2DBEDIT_C2\""}},
      {.rows = 24, .cols = 80, .folder = folder.path()});
  ASSERT_TRUE(script.wait_for("'AB' + STR(T->ID, 2)"));
  EXPECT_TRUE(script.shows("ab 7"));
  EXPECT_TRUE(script.shows("│         14"));
  script.type(keys::kRight + keys::function(2) + keys::kEscape);
  EXPECT_TRUE(script.finish());
}

}  // namespace
}  // namespace dv::test
