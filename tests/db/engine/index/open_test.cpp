// What an open of an index only warns of: the index stays usable.
#include "db/engine/index/order.h"
#include "db/engine/index/support/index_test.h"
#include "platform/filesystem.h"

namespace dv::test {
namespace {

class IndexOpening : public IndexTest {
 protected:
  void SetUp() override {
    create_table(5);
    ASSERT_TRUE(build(order));
    call("dbcloseall");
  }

  // Opens the index for the table in a new area, which gives that one warning.
  void open_warns(const std::string& table, const std::string& warning, bool opened = true) {
    EXPECT_EQ(run(format("DBUSEAREA(.T., NIL, '%s', NIL, .T.), ORDLISTADD('x')", table.c_str())),
              opened ? ".T." : ".F.");
    const std::string given = errors.last().description;
    EXPECT_NE(given.find(warning), std::string::npos) << given;
    EXPECT_EQ(errors.take().size(), 1U) << given;
  }

  void expect_usable() {
    EXPECT_EQ(run("INDEXORD()"), "1");
    EXPECT_EQ(walk(true).size(), 5U);
  }

  const Order order{"x", "name"};
};

TEST_F(IndexOpening, AnIndexOfAnotherTableWarns) {
  write_file("u.dbf", read_file("t.dbf"));
  open_warns("u", "x.idx) was created with other DBF (");
  expect_usable();
}

TEST_F(IndexOpening, AnIndexOpenTwiceIsRefusedWhereTheSettingSaysSo) {
  const ScopedValue warned(index_open_kind, WhenOpen::warn);  // which a writable table takes as refusing
  ASSERT_EQ(run("DBUSEAREA(.F., NIL, 't', NIL, .T.), ORDLISTADD('x')"), ".T.");
  open_warns("t", "index 'x.idx' is already open, ignored", false);
  EXPECT_EQ(run("{INDEXORD(), NETERR()}"), "{0, .T.}");
  run("DBSELECTAREA(1)");
  expect_usable();
}

TEST_F(IndexOpening, AnIndexSortedForAnotherLanguageWarns) {
  ASSERT_EQ(run("{DV_SET('loadlang', 2, '-'), SETLANG(2)}"), "{.T., 0}");
  open_warns("t", "set correct sorting table for index");
  ASSERT_TRUE(build({"x", "name"}));
  call("dbcloseall");
  run("SETLANG(0)");
  open_warns("t", "set correct sorting table for index");
  expect_usable();
}

TEST_F(IndexOpening, AnIndexWithTheMandatoryLockFlagWarns) {
  ASSERT_TRUE(platform::set_permissions("x.idx", 02660));
  open_warns("t", "index has mandatory lock flag");
  expect_usable();
}

}  // namespace
}  // namespace dv::test
