// BROWSE() on a table: editing, the memo window, appending and deleting from the keyboard, as the table then holds.
#include <algorithm>
#include <map>
#include <random>
#include <regex>

#include "forms/browse/table_fixture.h"
#include "support/files.h"

namespace dv::test {
namespace {

// Esc, and "yes" to the question whether to leave.
testing::AssertionResult leave(TerminalSession& browse) {
  browse.type(keys::kEscape);
  if (testing::AssertionResult asked = browse.wait_for("Abort BROWSE"); !asked) return asked;
  browse.type(keys::kRight + keys::kEnter);
  return testing::AssertionSuccess();
}

// A row of the browse, whose columns are set apart by byte 255 (a no-break space).
std::string cells(const std::string& name, const std::string& age, const std::string& note) {
  const std::string apart = "\u00A0";
  return "│" + name + std::string(10 - name.size(), ' ') + apart + std::string(3 - age.size(), ' ') + age + apart +
         note + "│";
}

TEST(TerminalBrowseCommand, ChangesOnDiskExactlyWhatTheKeysDid) {
  const TempFolder folder;
  TerminalSession browse(terminal_program("table_edit"), {"browse"}, {.rows = 24, .cols = 80, .folder = folder.path()});
  ASSERT_TRUE(browse.wait_for_row(5, cells("p1", "10", "<memo>")));
  // A letter starts the edit with it; Down saves the field and moves on.
  browse.type("z" + keys::kDown);
  ASSERT_TRUE(browse.wait_for_row(5, cells("z1", "10", "<memo>")));
  browse.type(keys::kDelete + keys::kDown + keys::kRight + keys::kRight + keys::kEnter);
  ASSERT_TRUE(browse.wait_for("└Edit memo field┘"));
  EXPECT_TRUE(browse.shows("....5....0"));
  browse.type("x" + keys::function(10));
  ASSERT_TRUE(browse.wait_until_gone("Edit memo field"));
  browse.type(keys::kLeft + keys::kLeft + keys::kCtrlPageDown + keys::kDown);
  ASSERT_TRUE(browse.wait_for_row(13, cells("", "0", "<memo>")));
  browse.type("new" + keys::kEnter);
  ASSERT_TRUE(browse.wait_for_row(13, cells("new", "0", "<memo>")));
  ASSERT_TRUE(leave(browse));
  EXPECT_EQ(browse.exit_code(), 0);
  EXPECT_EQ(read_file(folder.path() + "/dump"),
            "1 z1        |10|\n2*p2        |20|note 2\n3 p3        |30|xote 3 \n4 p4        |40|note 4\n"
            "5 p5        |50|note 5\n6 p6        |60|note 6\n7 p7        |70|note 7\n8 p8        |80|note 8\n"
            "9 new       |0|\n");
  // The lock that the program held stays, and the browse keeps none of its own.
  EXPECT_EQ(read_file(folder.path() + "/locks"), "8\n");
}

// With SET DELETED on, a record deleted on the first row stays there until the browse moves off it or is shown again.
// Up there stays on it, and a letter edits the record shown; the browse then shows the records that are left.
TEST(TerminalBrowseCommand, UpFromADeletedFirstRecordStaysOnIt) {
  const TempFolder folder;
  TerminalSession browse(terminal_program("table_edit"), {"hidden-browse"},
                         {.rows = 24, .cols = 80, .folder = folder.path()});
  ASSERT_TRUE(browse.wait_for_row(5, cells("p1", "10", "<memo>")));
  browse.type(keys::kDelete + keys::kUp + "z" + keys::kDown);
  ASSERT_TRUE(browse.wait_for_row(5, cells("p2", "20", "<MEMO>")));
  EXPECT_EQ(browse.row(6), cells("p3", "30", "<MEMO>"));
  ASSERT_TRUE(leave(browse));
  EXPECT_EQ(browse.exit_code(), 0);
  EXPECT_EQ(read_file(folder.path() + "/dump").substr(0, 40), "1*z1        |10|\n2 p2        |20|note 2\n");
}

// A move to another column draws every row again: the deleted record's row goes to the next one, which the letter
// then edits.
TEST(TerminalBrowseCommand, ARowDrawnAgainAfterADeletedFirstRecordShowsEachRecordOnce) {
  const TempFolder folder;
  TerminalSession browse(terminal_program("table_edit"), {"hidden-browse"},
                         {.rows = 24, .cols = 80, .folder = folder.path()});
  ASSERT_TRUE(browse.wait_for_row(5, cells("p1", "10", "<memo>")));
  browse.type(keys::kDelete + keys::kUp + keys::kLeft);
  ASSERT_TRUE(browse.wait_for_row(5, cells("p2", "20", "<MEMO>")));
  EXPECT_EQ(browse.row(6), cells("p3", "30", "<MEMO>"));
  EXPECT_EQ(browse.row(7), cells("p4", "40", "<MEMO>"));
  browse.type("z" + keys::kDown);
  ASSERT_TRUE(browse.wait_for_row(5, cells("z2", "20", "<MEMO>")));
  ASSERT_TRUE(leave(browse));
  EXPECT_EQ(browse.exit_code(), 0);
  EXPECT_EQ(read_file(folder.path() + "/dump").substr(0, 40), "1*p1        |10|\n2 z2        |20|note 2\n");
}

// What a BROWSE() from screen row 1 on shows: the IDs of its rows (0 for the new record of an append), which of them
// the highlight is on, and the record that its status line names, once these agree.
struct BrowseScreen {
  std::vector<int> ids;
  int highlighted = -1;
  int record = 0, records = 0;
  bool agrees() const { return highlighted == (record > records ? 0 : record); }
};
BrowseScreen browse_screen(const TerminalSession& screen) {
  constexpr int kFirst = 5, kLast = 22, kIdColumn = 1, kNameColumn = 5;
  BrowseScreen shown;
  std::smatch status;
  const std::string line = screen.row(2);
  if (std::regex_search(line, status, std::regex(R"(Record *(\d+)/(\d+))"))) {
    shown.record = std::stoi(status[1]);
    shown.records = std::stoi(status[2]);
  }
  std::map<std::string, int> colours;  // the highlight is the one colour of its kind
  for (int row = kFirst; row <= kLast; ++row) ++colours[screen.colour(row, kNameColumn)];
  for (int row = kFirst; row <= kLast; ++row) {
    const std::string id = screen.text(row, kIdColumn, 3);
    if (id.find_first_not_of(' ') == std::string::npos) continue;
    shown.ids.push_back(std::stoi(id));
    if (colours[screen.colour(row, kNameColumn)] == 1) shown.highlighted = shown.ids.back();
  }
  return shown;
}

// Moves, a column there and back, deletions and recalls, and edits in a random order under SET DELETED, each typed once
// the status line names the highlighted record. After each: no record shows on two rows, and each edit, named after
// the record it was shown on, lands there.
TEST(TerminalBrowseCommand, ARandomWalkShowsEachRecordOnceAndEditsTheRecordsItShows) {
  const std::vector<std::string> moves = {keys::kUp,
                                          keys::kDown,
                                          keys::kPageUp,
                                          keys::kPageDown,
                                          keys::kCtrlPageUp,
                                          keys::kCtrlPageDown,
                                          keys::kLeft + keys::kRight,
                                          keys::kDelete};
  constexpr int kSteps = 40;
  for (const unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 random(seed);
    const TempFolder folder;
    ScriptSession script(
        with_hidden_records(
            {{"BROWSE(1, 0, 23, 40)", ".T."},
             {"{SET(11, .F.), edited := 0, wrong := 0}"},
             {"DBEVAL({|| IIF(LEFT(NAME, 1) == 'E', (edited++, IIF(VAL(SUBSTR(NAME, AT('@', NAME) + 1)) == ID, NIL, "
              "wrong++)), NIL)})"},
             {"{wrong, edited > 0}", "{0, .T.}"}}),
        {.rows = 25, .cols = 80, .folder = folder.path()});
    BrowseScreen shown;
    const auto settles = [&] {
      return script.wait_until([&] { return (shown = browse_screen(script)).agrees(); }, "the highlighted record");
    };
    ASSERT_TRUE(script.wait_for("Record"));
    script.type(keys::kRight);  // to the NAME column, where the highlight is looked for
    for (int i = 0; i < kSteps; ++i) {
      script.wait_until([] { return true; });  // what is painted just after
      ASSERT_TRUE(settles()) << "seed " << seed << ", step " << i;
      std::vector<int> sorted = shown.ids;
      std::erase(sorted, 0);
      std::ranges::sort(sorted);
      EXPECT_EQ(std::ranges::adjacent_find(sorted), sorted.end()) << "seed " << seed << ", step " << i << ": twice";
      const size_t choice = random() % (moves.size() + 1);
      if (shown.highlighted == 0) {
        script.type(keys::kEscape);  // the new record of an append is being edited already: given up, it goes
      } else if (choice < moves.size()) {
        script.type(moves[choice]);
      } else {
        script.type(keys::kEnter + keys::ctrl('Y') + "E" + std::to_string(i) + "@" + std::to_string(shown.highlighted) +
                    keys::kEnter);
      }
    }
    ASSERT_TRUE(leave(script));
    EXPECT_TRUE(script.finish()) << "seed " << seed;
  }
}

TEST(TerminalBrowseCommand, EditsALogicalByItsLetterAndEndsOnAnEmptyTableWhenTheFirstEditIsLeft) {
  const TempFolder folder;
  ScriptSession script({{"{DBCREATE('e', {{'OK', 'L', 1, 0}}), DBUSEAREA(.T., , 'e')}"},
                        {"BROWSE(1, 0, 20, 40, , .F., .T.)", ".T."},
                        {"{RECCOUNT(), DBAPPEND()}", "{0, .T.}"},
                        {"BROWSE(1, 0, 20, 40, , .F.)", ".T."},
                        {"{RECCOUNT(), FIELDGET(1)}", "{1, .T.}"}},
                       {.rows = 24, .cols = 80, .folder = folder.path()});
  // On an empty table the new record's field is edited at once; Esc there ends the browse.
  ASSERT_TRUE(script.wait_for("<NEW>"));
  script.type(keys::kEscape);
  ASSERT_TRUE(script.wait_for("Record  1/ 1"));
  const auto cell = [&] { return script.row(5).substr(0, std::string("│").size() + 2); };
  // A logical takes Y, N, T or F only, in capitals.
  script.type("x" + keys::kEnter);
  ASSERT_TRUE(script.wait_until([&] { return cell() == "│FX"; }, "the refused letter"));
  // The letter fills the field, which SET CONFIRM off leaves at once.
  script.type("y");
  ASSERT_TRUE(script.wait_until([&] { return cell() == "│T "; }, "the saved value"));
  script.type(keys::kEscape);
  EXPECT_TRUE(script.finish());
}

}  // namespace
}  // namespace dv::test
