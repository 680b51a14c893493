// The commands together, as programs use them.
#include <gmock/gmock.h>
#include <malloc.h>

#include "db/builtins/support/command_test.h"
#include "support/child.h"

namespace dv {
namespace {

class Workload : public test::CommandTest {};

TEST_F(Workload, ThePageCycleRunsWithFlatMemoryAndDescriptors) {
  constexpr int kPages = 200, kWarmUp = 20;
  constexpr size_t kSlack = 8 * 1024;
  test::write_file("page.txt", "<html>\r\n<title>one\r\n\r\n" + std::string(5000, 'x') + "\r\n<title>two\r\n");
  create("data", "{{'line', 'C', 4111, 0}}");
  size_t memory = 0;
  int descriptors = 0;
  for (int page = 0; page < kPages; ++page) {
    const TemporaryScope temporaries;
    ASSERT_EQ(run("{DBEVAL({|| DBDELETE()}), __DBPACK(), __DBAPPSDF('page', {}, , , , , .F.), LASTREC(),"
                  " __DBLOCATE({|| '<title>' $ line}), TRIM(line), __DBCONTINUE(), RECNO(), __DBCONTINUE()}"),
              R"({.T., .T., .T., 5, .T., "<title>one", .T., 5, .F.})");
    if (page != kWarmUp) continue;
    memory = mallinfo2().uordblks;
    descriptors = test::open_descriptor_count();
  }
  EXPECT_LE(mallinfo2().uordblks, memory + kSlack);
  EXPECT_EQ(test::open_descriptor_count(), descriptors);
  EXPECT_THAT(test::file_names(), ::testing::ElementsAre("data.dbf", "page.txt"));
}

TEST_F(Workload, AnAutomaticLockWaitsForAnotherProcessAndLosesNoUpdate) {
  create("t", "{{'mine', 'N', 3, 0}, {'theirs', 'N', 3, 0}}");
  fill("{{0, 0}}");
  call("dbclosearea");
  const test::Event locked, about_to_write;
  test::Child other([&] {
    run("DBUSEAREA(.F., , 't', , .T.), RLOCK()");
    locked.notify();
    about_to_write.wait();
    // Only makes it likely that the lock is waited for: the outcome is the same either way.
    return run("SLEEPMS(150), t->theirs := 7, DBUNLOCK(), DBCLOSEAREA()") == ".T." ? 0 : 1;
  });
  ASSERT_TRUE(locked.wait());
  EXPECT_EQ(run("SET(39, 20), DBUSEAREA(.F., , 't', , .T.), {theirs, RLOCK()}"), "{0, .F.}");
  about_to_write.notify();
  run("t->mine := 5");
  EXPECT_EQ(other.wait().exit_code, 0);
  EXPECT_EQ(run("DBRLOCKLIST()"), "{}");
  run("DBUSEAREA(.F., , 't')");
  EXPECT_EQ(rows(), "{5, 7}");
}

TEST_F(Workload, TheReportOfOpenTablesGoesToAFileBesideTheProgramsOwn) {
  create("zoo", "{{'n', 'N', 1, 0}}");
  create("ark", "{{'n', 'N', 1, 0}}");
  fill("{{1}}");
  run("DBUSEAREA(.F., , 'ark', , .T.), RLOCK(), DBOBJECT():filter := 'n > 0'");
  run("SET(17, .F.), SET(19, 'mine'), SET(18, .T.), QQOUT('kept')");
  run("DBFUSED(0, 1, 'report'), DBFUSED(2, -2, 'report'), SET(19, '')");
  EXPECT_THAT(test::read_file("mine.txt"), ::testing::MatchesRegex("kept.?"));
  const std::string ark = folder.path() + "/ark.dbf", zoo = folder.path() + "/zoo.dbf";
  const std::string report = test::read_file("report.txt");
  EXPECT_THAT(report, ::testing::HasSubstr("\n  WA=2 ARK        " + ark + " SHAR  idx= 0/ 0 relat= 0 filt=[n > 0]" +
                                           "\n  WA=1 ZOO        " + zoo + " EXCL  idx= 0/ 0 relat= 0 filt=[]\n-- "));
  EXPECT_THAT(report, ::testing::EndsWith("\n  WorkArea=2 Alias=ARK        SHARED  Name=" + ark +
                                          "\n     Filter=n > 0\n     Lock=1 "));
  EXPECT_EQ(run("DBFINFO()[2]"), "{2, \"ARK\", \"S\", \"" + ark + "\", 0, 0, NIL}");
}

}  // namespace
}  // namespace dv
