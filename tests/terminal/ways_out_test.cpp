// A program ended from outside closes its tables in order, as QUIT does.
#include <sys/stat.h>

#include <csignal>

#include "support/dbf_file.h"
#include "support/files.h"
#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

// An exclusive table of ten records, appended since it was opened, and the program waiting for a key.
const std::vector<Step> kTenRecords = {
    {R"(DBCREATE("t", {{"NAME", "C", 8, 0}, {"N", "N", 5, 0}}) .AND. DBUSEAREA(.T., , "t", , .F.))", ".T."},
    {R"(AEVAL(ARRAY(10), {|x, i| DBAPPEND(), FIELDPUT(1, "rec" + LTRIM(STR(i))), FIELDPUT(2, i)}) != NIL)", ".T."},
};

void expect_ten_records_whole(const std::string& folder) {
  const std::optional<DbfFile> table = read_dbf(folder + "/t.dbf");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->problem, "");
  ASSERT_EQ(table->counted, 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(table->records[i].deleted);
    const std::string number = std::to_string(i + 1);
    const std::vector<std::string> values = {"rec" + number + std::string(5 - number.size(), ' '),
                                             std::string(5 - number.size(), ' ') + number};
    EXPECT_EQ(table->records[i].values, values);
  }
}

TEST(WaysOut, EachEndsInOrder) {
  const struct {
    const char* how;
    int signal;  // 0: the terminal goes
    int exit_code;
  } kCases[] = {{"terminated", SIGTERM, 128 + SIGTERM},
                {"quit", SIGQUIT, 128 + SIGQUIT},
                {"hung up", SIGHUP, 128 + SIGHUP},
                {"the terminal gone", 0, 128 + SIGHUP}};
  for (const auto& end : kCases) {
    ScriptSession script(kTenRecords);
    ASSERT_TRUE(script.finish()) << end.how;
    if (end.signal != 0) {
      script.send_signal(end.signal);
    } else {
      script.hang_up();
    }
    EXPECT_EQ(script.exit_code(), end.exit_code) << end.how;
    // A terminal that has gone takes no modes back.
    if (end.signal != 0) {
      EXPECT_TRUE(script.modes_restored()) << end.how;
    }
    expect_ten_records_whole(script.folder());
    EXPECT_EQ(file_names(script.folder()), (std::vector<std::string>{"results", "t.dbf"})) << end.how;
  }
}

TEST(WaysOut, TheBreakStillAsks) {
  ScriptSession script(kTenRecords);
  ASSERT_TRUE(script.finish());
  script.send_signal(SIGINT);
  ASSERT_TRUE(script.wait_for("Do you really want to exit"));
  script.type("n");
  ASSERT_TRUE(script.wait_until_gone("Do you"));
  script.send_signal(SIGINT);
  ASSERT_TRUE(script.wait_for("Do you really want to exit"));
  script.type("y");
  EXPECT_EQ(script.exit_code(), 0);
  expect_ten_records_whole(script.folder());
}

}  // namespace
}  // namespace dv::test
