#include <gmock/gmock.h>

#include "db/builtins/support/command_test.h"
#include "platform/fault_injection.h"
#include "support/child.h"

namespace dv {
namespace {

using ::testing::ElementsAre;

class Create : public test::CommandTest {
 protected:
  void SetUp() override {
    create("t", "{{'note', 'M', 10, 0}}");
    fill("{{'precious'}}");
    call("dbclosearea");
  }

  static void expect_old_table() {
    EXPECT_THAT(test::file_names(), ElementsAre("t.dbf", "t.dbt"));
    ASSERT_EQ(run("DBUSEAREA(.F., , 't')"), ".T.");
    EXPECT_EQ(rows(), R"({"precious"})");
    call("dbclosearea");
  }
};

TEST_F(Create, ANewTableReplacesTheOldOneAndItsMemos) {
  EXPECT_EQ(run("{DBCREATE('t', {{'n', 'N', 1, 0}}), DBUSEAREA(.F., , 't'), DBSTRUCT()}"),
            R"({.T., .T., {{"N", "N", 1, 0}}})");
  EXPECT_THAT(test::file_names(), ElementsAre("t.dbf"));
}

TEST_F(Create, ABadStructureLeavesTheOldTable) {
  EXPECT_EQ(run("DBCREATE('t', {{'n', 'N', 21, 0}})"), ".F.");
  EXPECT_THAT(errors.take(), ElementsAre(320));
  expect_old_table();

  run("__DBCREATE('about'), DBAPPEND(), FIELDPUT(1, 'x'), FIELDPUT(2, '?'), FIELDPUT(3, 1)");
  EXPECT_EQ(run("{__DBCREATE('t', 'about'), USED(), FERASE('about.dbf')}"), "{.F., .F., 0}");
  EXPECT_THAT(errors.take(), ElementsAre(317));
  expect_old_table();
}

TEST_F(Create, AFullDiskLeavesTheOldTable) {
  {
    const platform::FaultInjection full({.operations = platform::kWrites, .effect = platform::FaultEffect::fail_rest});
    EXPECT_EQ(run("DBCREATE('t', {{'other', 'M', 10, 0}})"), ".F.");
  }
  EXPECT_FALSE(errors.take().empty());
  expect_old_table();
}

TEST_F(Create, ATableInUseIsLeftAlone) {
  const test::Event opened;
  test::Child user([&] {
    run("DBUSEAREA(.F., , 't', , .T.)");
    opened.notify();
    return test::Event().wait();
  });
  ASSERT_TRUE(opened.wait());
  EXPECT_EQ(run("DBCREATE('t', {{'n', 'N', 1, 0}})"), ".F.");
  EXPECT_THAT(errors.last().description, ::testing::HasSubstr("in use by others"));
  user.kill();

  EXPECT_EQ(run("DBUSEAREA(.F., , 't') .AND. !DBCREATE('t', {{'n', 'N', 1, 0}}) .AND. !__DBCOPY('t')"), ".T.");
  EXPECT_THAT(errors.last().description, ::testing::HasSubstr("open in current application"));
  errors.take();
  expect_old_table();
}

TEST_F(Create, ANamesakeAlongThePathIsLeftAlone) {
  test::write_file("work/keep", "");
  EXPECT_EQ(run("SET(7, 'work'), SET(6, '" + folder.path() + "'), DBCREATE('t', {{'n', 'N', 1, 0}})"), ".T.");
  EXPECT_THAT(test::file_names("work"), ElementsAre("keep", "t.dbf"));
  EXPECT_EQ(run("SET(7, ''), DBUSEAREA(.F., , 't'), note"), "\"precious\"");
}

}  // namespace
}  // namespace dv
