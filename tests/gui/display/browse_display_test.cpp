// The GUI browse over a table of a million records, as a program pages through it on a real display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/support/display_session.h"

namespace dv {
namespace {

// A table of one numeric field N, written in one go: the header, its field and a million records.
const char* const kMakeTable =
    "@(h := FCREATE('big.dbf'), "
    "FWRITE(h, CHR(3) + CHR(126) + CHR(12) + CHR(28) + CHR(64) + CHR(66) + CHR(15) + CHR(0) + CHR(65) + CHR(0) + "
    "CHR(8) + CHR(0) + REPLICATE(CHR(0), 20)), "
    "FWRITE(h, 'N' + REPLICATE(CHR(0), 10) + 'N' + REPLICATE(CHR(0), 4) + CHR(7) + CHR(0) + REPLICATE(CHR(0), 14) + "
    "CHR(13)), "
    "FWRITE(h, REPLICATE('       1', 1000000) + CHR(26)), FCLOSE(h))";

// Each result line is the skip block's calls since the line before, and where the table and the grid stand.
const char* const kWhere =
    "LTRIM(STR(skips)) + ' ' + LTRIM(STR(RECNO())) + ' ' + LTRIM(STR(b:rowpos)) + ' ' + "
    "LTRIM(STR(b:rowcount)) + IIF((skips := 0) == 0, '', '')";

const std::vector<std::string> kBrowseScript = {
    kMakeTable,
    "@(skips := 0, moved := 0, DBUSEAREA(.T., , 'big'), b := TBROWSENEW(1, 1, 15, 40))",
    "@(b:skipblock := {|n| skips := skips + 1, moved := DBSKIP(n), "
    "IIF(n > 0 .AND. EOF(), (DBSKIP(-1), moved - 1), moved)}, b:gotopblock := {|| DBGOTOP()}, "
    "b:gobottomblock := {|| DBGOBOTTOM()}, b:addcolumn(TBCOLUMNNEW('Number', {|| FIELD->N})))",
    "LASTREC()",
    "@b:forcestable()",
    kWhere,
    "@(b:pagedown(), b:forcestable())",
    kWhere,
    "@(b:pagedown(), b:forcestable())",
    kWhere,
    "@(b:down(), b:forcestable())",
    kWhere,
    "@(b:addcolumn(TBCOLUMNNEW('Record', {|| RECNO()})), b:right(), b:forcestable())",
    "b:colpos",
    "@(b:pageup(), b:forcestable())",
    kWhere,
    "@(b:gobottom(), b:forcestable())",
    kWhere,
    "@(b:up(), b:forcestable())",
    kWhere,
    "b:colwidth(1) > 0",
    "@(b := NIL)",  // the grid goes with its browse, and the columns with it
    "'gone'",
};

struct Position {
  int skips = 0, record = 0, row = 0, rows = 0;
};

Position position_of(const std::string& line) {
  Position p;
  std::sscanf(line.c_str(), "\"%d %d %d %d\"", &p.skips, &p.record, &p.row, &p.rows);
  return p;
}

class BrowseOnDisplay : public testing::Test {
 protected:
  void SetUp() override { DV_NEED_DISPLAY(display_); }

  test::VirtualDisplay display_;
};

TEST_F(BrowseOnDisplay, PagesThroughAMillionRecordsWithAboutAPageOfSkipsEach) {
  test::ScriptOnDisplay script(kBrowseScript);
  ASSERT_TRUE(script.window_shown());
  const std::vector<std::string> results = script.results(120'000);
  ASSERT_EQ(results.size(), kBrowseScript.size());
  EXPECT_EQ(results[3], "1000000");
  const Position opened = position_of(results[5]);
  const int page = opened.rows;
  ASSERT_GT(page, 3);
  EXPECT_EQ(opened.record, 1);
  EXPECT_EQ(opened.row, 1);
  EXPECT_LE(opened.skips, 2 * page + 3);  // a fixed grid fills its rows once more after its scroll bars are set
  const Position paged = position_of(results[7]);
  EXPECT_EQ(paged.record, 1 + page);  // the current row keeps its place and shows a page further
  EXPECT_EQ(paged.row, 1);
  EXPECT_GE(paged.skips, page);
  EXPECT_LE(paged.skips, page + 3);
  const Position again = position_of(results[9]);
  EXPECT_EQ(again.record, 1 + 2 * page);
  EXPECT_LE(again.skips, page + 3);
  const Position down = position_of(results[11]);
  EXPECT_EQ(down.record, 2 + 2 * page);
  EXPECT_EQ(down.row, 2);
  EXPECT_LE(down.skips, 3);
  EXPECT_EQ(results[13], "2");  // a second column, made current
  const Position up = position_of(results[15]);
  EXPECT_EQ(up.record, 2 + page);
  EXPECT_EQ(up.row, 2);
  EXPECT_LE(up.skips, page + 3);
  const Position bottom = position_of(results[17]);
  EXPECT_EQ(bottom.record, 1000000);
  EXPECT_EQ(bottom.row, page);
  EXPECT_LE(bottom.skips, page + 3);
  const Position above = position_of(results[19]);
  EXPECT_EQ(above.record, 999999);
  EXPECT_EQ(above.row, page - 1);
  EXPECT_EQ(results[20], ".T.");
  EXPECT_EQ(results[22], "\"gone\"");
  script.finish();
}

}  // namespace
}  // namespace dv
