// An exclusive table keeps trimmed copies of the wide records that it writes. They must never differ from the file.
#include "db/engine/support/table_test.h"

namespace dv::test {
namespace {

class WideRecords : public TableTest {
 protected:
  void SetUp() override {
    make("t", R"({{"line","C",2000,0}})");
    ASSERT_TRUE(use("t"));
  }

  static void expect_rows_as_in_file() {
    const std::string seen = rows();
    close();
    EXPECT_EQ(seen, rows_of("t"));
  }
};

TEST_F(WideRecords, FollowChangesAndPack) {
  fill(R"({{"gone"}, {"a long line"}, {""}, {REPLICATE("x", 2000)}})");
  run(R"({DBGOTO(1), DBDELETE(), DBGOTO(2), FIELDPUT(1, " b"), __DBPACK()})");
  EXPECT_EQ(run("{LASTREC(), TRIM(line)}"), R"({3, " b"})");
  fill(R"({{"after"}})");
  expect_rows_as_in_file();
}

// Each record is read after each of the others, longer and shorter, and after changes that wrote into its padding.
TEST_F(WideRecords, ReadOneAfterAnotherAsTheFileHoldsThem) {
  fill(R"({{REPLICATE("x", 1500)}, {"short"}, {""}, {REPLICATE("y", 2000)}, {"z"}})");
  run(R"({DBGOTO(3), DBDELETE(), DBGOTO(2), FIELDPUT(1, "short" + SPACE(1000) + "end"), DBGOTO(5)})");
  const std::string expected[] = {"{1500, .F.}", "{1008, .F.}", "{0, .T.}", "{2000, .F.}", "{1, .F.}"};
  for (int before = 1; before <= 5; ++before) {
    for (int n = 1; n <= 5; ++n) {
      run("DBGOTO(" + std::to_string(before) + "), DBGOTO(" + std::to_string(n) + ")");
      EXPECT_EQ(run("{LEN(TRIM(line)), DELETED()}"), expected[n - 1]) << n << " after " << before;
    }
  }
  expect_rows_as_in_file();
}

TEST_F(WideRecords, DoNotKeepWhatFailedToBeWritten) {
  fill(R"({{"one"}, {"two"}})");
  call("dbgotop");
  {
    const platform::FaultInjection fault({.operations = platform::kWrites});
    run(R"(DBEVAL({|| FIELDPUT(1, "lost")}))");
  }
  EXPECT_THAT(errors.take(), ElementsAre(104));
  expect_rows_as_in_file();
}

TEST_F(WideRecords, AreReadFromTheFileWhenThereAreTooMany) {
  for (int n = 0; n < 400; ++n) {
    call("dbappend");
    call("fieldput", 1, std::string(1900, 'x') + std::to_string(n));
  }
  run(R"({DBGOTO(1), FIELDPUT(1, "first"), DBGOTO(3), FIELDPUT(1, "third")})");
  expect_rows_as_in_file();
}

}  // namespace
}  // namespace dv::test
