// What a kill in the middle of changing keys leaves: the next open asks for a rebuild, which the program can do.
#include <gmock/gmock.h>
#include <unistd.h>

#include "db/engine/index/support/index_test.h"
#include "support/child.h"

namespace dv::test {
namespace {

constexpr int kRecords = 2000;
constexpr const char* kReplaceAll = "DBEVAL({|| FIELDPUT(1, STR(VAL(name) * 7 % 100003, 7))})";
constexpr const char* kReplaceSome = "DBEVAL({|| FIELDPUT(1, STR(VAL(name) * 7 % 100003, 7))}, NIL, NIL, 300)";

class KilledChange : public IndexTest {
 protected:
  void SetUp() override {
    create_table(0);
    for (int i = 0; i < kRecords; ++i) {
      call("dbappend");
      call("fieldput", 1, format("%07d", i * 7919 % 100003));
    }
    ASSERT_TRUE(build(order));
    call("dbcloseall");
  }

  // Opens the table and its index as the next run of the program does, and answers what INDEXCHECK() says.
  std::string reopen() {
    EXPECT_TRUE(use(false));
    EXPECT_EQ(run("ORDLISTADD('x')"), ".T.");
    EXPECT_TRUE(errors.entries.empty()) << errors.last().description;
    return run("INDEXCHECK()");
  }

  // The first use asks for a rebuild, after which the index holds what the table does.
  void expect_rebuild_asked() {
    run("DBGOTOP()");
    EXPECT_THAT(errors.last().description, testing::AllOf(testing::HasSubstr("x.idx'"), testing::HasSubstr("REINDEX")));
    EXPECT_EQ(errors.take(), std::vector{331});
    EXPECT_EQ(run("{INDEXORD(), DBREINDEX()}"), "{0, .T.}");
    verify(order);
  }

  const Order order{"x", "PADR(name, 100)"};
};

// The files as they are on the disk while the change runs: the pages are written, the prefix is not. The file ends
// inside a page until the prefix is written; one left by an older runtime has whole pages, more than its header counts.
TEST_F(KilledChange, PagesThatTheHeaderDoesNotCountAskForARebuild) {
  ASSERT_TRUE(use(false) && call("ordlistadd", "x").is_true());
  run(kReplaceSome);
  const std::string table = read_file("t.dbf"), index = read_file("x.idx");
  call("dbcloseall");
  ASSERT_EQ(index.size() % 1024, 1U);
  for (const std::string& left : {index, index.substr(0, index.size() - 1)}) {
    SCOPED_TRACE(left.size());
    write_file("t.dbf", table);
    write_file("x.idx", left);
    EXPECT_EQ(reopen(), "2");
    expect_rebuild_asked();
    call("dbcloseall");
  }
}

// Once the prefix is written the mark goes.
TEST_F(KilledChange, ACommitLeavesTheIndexWhole) {
  ASSERT_TRUE(use(false) && call("ordlistadd", "x").is_true());
  run("DBGOTO(5), FIELDPUT(1, 'changed')");
  ASSERT_EQ(run("DBCOMMIT(.T.)"), ".T.");
  const std::string table = read_file("t.dbf"), index = read_file("x.idx");
  EXPECT_EQ(index.size() % 1024, 0U);
  call("dbcloseall");
  write_file("t.dbf", table);
  write_file("x.idx", index);
  EXPECT_EQ(reopen(), "0");
  verify(order);
}

TEST_F(KilledChange, AKillAtAnyMomentLeavesAnIndexThatIsWholeOrAsksForARebuild) {
  int asked = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    const Event started;
    Child child([&] {
      use(false);
      call("ordlistadd", "x");
      started.notify();
      for (;;) run(kReplaceAll);
      return 0;
    });
    ASSERT_TRUE(started.wait());
    ::usleep(round * 7'000);
    child.kill();
    const std::string check = reopen();
    if (check == "2") {
      ++asked;
      expect_rebuild_asked();
    } else {
      EXPECT_EQ(check, "0");
      verify(order);
    }
    call("dbcloseall");
  }
  EXPECT_GT(asked, 0);
}

}  // namespace
}  // namespace dv::test
