// BROWSE() on a table: editing, the memo window, appending and deleting from the keyboard, as the table then holds.
#include "support/files.h"
#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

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
  browse.type(keys::kEscape);
  ASSERT_TRUE(browse.wait_for("Abort BROWSE"));
  browse.type(keys::kRight + keys::kEnter);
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
  browse.type(keys::kEscape);
  ASSERT_TRUE(browse.wait_for("Abort BROWSE"));
  browse.type(keys::kRight + keys::kEnter);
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
  browse.type(keys::kEscape);
  ASSERT_TRUE(browse.wait_for("Abort BROWSE"));
  browse.type(keys::kRight + keys::kEnter);
  EXPECT_EQ(browse.exit_code(), 0);
  EXPECT_EQ(read_file(folder.path() + "/dump").substr(0, 40), "1*p1        |10|\n2 z2        |20|note 2\n");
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
