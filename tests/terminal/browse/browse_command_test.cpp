// BROWSE() on a table: editing, the memo window, appending and deleting from the keyboard, as the table then holds.
#include "support/files.h"
#include "terminal/support/terminal_session.h"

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

}  // namespace
}  // namespace dv::test
