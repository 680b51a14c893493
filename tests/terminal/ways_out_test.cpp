// A program ended from outside closes its tables in order, as QUIT does.
#include <sys/stat.h>

#include <csignal>

#include "support/dbf_file.h"
#include "support/files.h"
#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

const std::vector<Step> kTenRecords = {{kCreateTable, ".T."}, {kAppendTenRecords, ".T."}};

void expect_ten_records_whole(const std::string& folder) {
  const std::optional<DbfFile> table = read_dbf(folder + "/t.dbf");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->problem, "");
  EXPECT_EQ(values_of(*table), ten_records());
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
    ASSERT_EQ(file_names(script.folder()).size(), 3u) << end.how;  // the spool file besides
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
