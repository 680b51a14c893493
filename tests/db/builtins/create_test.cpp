#include <gmock/gmock.h>
#include <unistd.h>

#include "db/builtins/support/command_test.h"
#include "platform/fault_injection.h"
#include "platform/system.h"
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

// The new table is written under a name of its own first: one that a file or a dangling link already has is passed by.
TEST_F(Create, AWorkNameThatIsTakenIsPassedBy) {
  const std::string first = format("new%05d_1.tmp", platform::process_id());
  const std::string second = format("new%05d_2.tmp", platform::process_id());
  test::write_file(first, "left over");
  ASSERT_EQ(::symlink("nowhere", second.c_str()), 0);
  EXPECT_EQ(run("{DBCREATE('t', {{'n', 'N', 1, 0}}), DBUSEAREA(.F., , 't'), DBSTRUCT()}"),
            R"({.T., .T., {{"N", "N", 1, 0}}})");
  EXPECT_THAT(test::file_names(), ElementsAre(first, second, "t.dbf"));
  EXPECT_EQ(test::read_file(first), "left over");
}

TEST_F(Create, ABadStructureLeavesTheOldTable) {
  EXPECT_EQ(run("DBCREATE('t', {{'n', 'N', 21, 0}})"), ".F.");
  EXPECT_THAT(errors.take(), ElementsAre(320));
  expect_old_table();

  run("__DBCREATE('about'), DBAPPEND(), FIELDPUT(1, 'x'), FIELDPUT(2, '?'), FIELDPUT(3, 1), DV_SET('devel', .T.)");
  EXPECT_EQ(run("{__DBCREATE('t', 'about'), USED(), DV_SET('devel'), FERASE('about.dbf')}"), "{.F., .F., .T., 0}");
  EXPECT_THAT(errors.take(), ElementsAre(317));
  EXPECT_EQ(run("{__DBCREATE('t', 'about'), DV_SET('devel', .F.)}"), "{.F., .T.}");
  EXPECT_THAT(errors.last().description, ::testing::HasSubstr("cannot open source database"));
  EXPECT_THAT(errors.take(), ElementsAre(322));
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

TEST_F(Create, NoFailureOrKillLeavesATableThatCannotBeOpenedOrCreatedAgain) {
  using platform::FaultEffect;
  const std::string command = "DBCREATE('t', {{'note', 'M', 10, 0}, {'v', 'V', 10, 0}})";
  for (const bool over_old : {false, true}) {
    for (const FaultEffect effect : {FaultEffect::fail, FaultEffect::tear, FaultEffect::kill}) {
      for (int nth = 1, struck = true; struck; ++nth) {
        SCOPED_TRACE(format("over old %d, effect %d, operation %d", over_old, static_cast<int>(effect), nth));
        for (const std::string& name : test::file_names()) call("ferase", name);
        if (over_old) SetUp();
        enum Outcome { kCreated = 1, kStruck = 2 };
        const auto end = test::run_in_child([&] {
          const platform::FaultInjection fault({.nth = nth, .effect = effect});
          const bool created = run(command) == ".T.";
          return (created ? kCreated : 0) | (fault.struck() ? kStruck : 0);
        });
        const bool killed = end.signal != 0, created = !killed && (end.exit_code & kCreated) != 0;
        struck = killed || (end.exit_code & kStruck) != 0;
        if (over_old || created || test::file_exists("t.dbf")) {
          ASSERT_EQ(run("DBUSEAREA(.F., , 't')"), ".T.");
          const bool is_new = run("FCOUNT()") == "2";
          EXPECT_TRUE(killed || is_new == created);
          EXPECT_EQ(rows(), is_new ? "" : R"({"precious"})");
          call("dbclosearea");
        }
        for (const std::string& name : test::file_names()) EXPECT_TRUE(killed || name.starts_with("t.")) << name;
        EXPECT_EQ(run(command), ".T.");
      }
    }
  }
}

TEST_F(Create, ATableOfTheSameStemKeepsItsMemos) {
  EXPECT_EQ(run("DBCREATE('t.bak', {{'other', 'M', 10, 0}})"), ".F.");
  EXPECT_EQ(run("{DBUSEAREA(.F., , 't'), __DBCOPY('t.bak'), __DBCOPYSD('t.dbt', {}), DBCLOSEAREA()}"),
            "{.T., .F., .F., .T.}");
  EXPECT_THAT(errors.take(), ElementsAre(105, 105, 105));
  test::write_file("t.bak", test::read_file("t.dbf"));
  EXPECT_EQ(run("{DBCREATE('t.bak', {{'n', 'N', 1, 0}}), FERASE('t.bak')}"), "{.T., 0}");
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

// The driver's own message, which the built-ins' checks do not guard.
TEST_F(Create, TheDriverKeepsATableThatOthersUse) {
  for (const char* how : {".T.", ".F."}) {
    const test::Event opened;
    test::Child user([&] {
      run(std::string("DBUSEAREA(.F., , 't', , ") + how + ")");
      opened.notify();
      return test::Event().wait();
    });
    ASSERT_TRUE(opened.wait());
    EXPECT_EQ(run("DBFIDXNEW():createdb('t', {{'n', 'N', 1, 0}})"), ".F.") << how;
    EXPECT_THAT(errors.take(), ElementsAre(322)) << how;
    user.kill();
    expect_old_table();
  }
}

TEST_F(Create, ANamesakeAlongThePathIsLeftAlone) {
  test::write_file("work/keep", "");
  EXPECT_EQ(run("SET(7, 'work'), SET(6, '" + folder.path() + "'), DBCREATE('t', {{'n', 'N', 1, 0}})"), ".T.");
  EXPECT_THAT(test::file_names("work"), ElementsAre("keep", "t.dbf"));
  EXPECT_EQ(run("SET(7, ''), DBUSEAREA(.F., , 't'), note"), "\"precious\"");
}

}  // namespace
}  // namespace dv
