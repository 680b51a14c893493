// INDEX ON and REINDEX, and the bytes that they write.
#include <sys/stat.h>

#include "core/bytes.h"
#include "core/settings.h"
#include "core/util/scope.h"
#include "db/engine/index/key_sort.h"
#include "db/engine/index/support/index_test.h"
#include "platform/fault_injection.h"

namespace dv::test {
namespace {

using IndexBuild = IndexTest;

TEST_F(IndexBuild, AnEmptyTableGivesJustTheHeader) {
  create_table();
  ASSERT_TRUE(build({"wide", "PADR(name, 300)", "n > 1", true, true}));
  std::string expected(1024, '\0');
  const std::string_view prefix("R\3\x2C\1C\0\1\0\0\4\0\0\0\0\0\0\1\0\0\0\0\0\0\0\3\0\0\0\1\0\0\0", 32);
  const std::pair<size_t, std::string_view> parts[] = {
      {0, prefix}, {82, "PADR(name, 300)"}, {512, "R"}, {518, "t.dbf"}, {538, "n > 1"}};
  for (const auto& [offset, text] : parts) expected.replace(offset, text.size(), text);
  expected[7] = read_file("t.dbf")[31];
  EXPECT_EQ(read_file("wide.idx"), expected);
}

// Another user who shares the table must be able to keep its orders up to date.
TEST_F(IndexBuild, ANewIndexGetsTheModeThatTablesGet) {
  const mode_t before = umask(022);
  const ScopeExit restore([before] { umask(before); });
  create_table(3);
  ASSERT_TRUE(build({"name", "name"}));
  struct stat table {
  }, index{};
  ASSERT_EQ(stat("t.dbf", &table), 0);
  ASSERT_EQ(stat("name.idx", &index), 0);
  EXPECT_EQ(index.st_mode & 0777, 0644u);
  EXPECT_EQ(index.st_mode & 0777, table.st_mode & 0777);
}

TEST_F(IndexBuild, PagesAreFilledEvenly) {
  const Order order{"name", "name"};
  create_table(56);
  ASSERT_TRUE(build(order));
  EXPECT_EQ(verify(order).leaf_sizes, (std::vector{27, 28}));
  for (int i = 56; i < 1000; ++i) append_random();
  ASSERT_TRUE(call("dbreindex").is_true());
  const std::vector<int> leaves = verify(order).leaf_sizes;
  EXPECT_EQ(std::ranges::count(leaves, 55), 11);
  EXPECT_EQ(std::ranges::count(leaves, 54), 7);
}

TEST_F(IndexBuild, EveryNumberOfKeysGivesASoundTree) {
  create_table();
  ASSERT_TRUE(build({"long", kLongKey}));
  for (size_t records = 1; records <= 70; ++records) {
    append_random();
    ASSERT_TRUE(call("dbreindex").is_true());
    const CheckedIndex checked = check_index("long.idx");
    ASSERT_EQ(checked.problem, "") << records;
    ASSERT_EQ(checked.entries.size(), records);
  }
}

TEST_F(IndexBuild, SpilledRunsMatchTheModelForEveryKeyType) {
  create_table(400);
  const ScopedValue small_buffer(index_buffer_size, 600);
  const Order orders[] = {
      {"text", "name"},
      {"number", "n"},
      {.file = "down", .key = "name + STR(n)", .descending = true},
      {"day", "CTOD('01/01/20') + INT(n)"},
      {"whole", "NUM2INT(n * 40000000)"},
      {"flag", "n > 0"},
  };
  for (const Order& order : orders) {
    ASSERT_TRUE(build(order)) << order.key;
    verify(order);
  }
  EXPECT_FALSE(build({"long", kLongKey}));
  EXPECT_EQ(errors.take(), std::vector{301});
}

TEST_F(IndexBuild, AFailedBuildLeavesNoFile) {
  create_table(5);
  const std::pair<std::string, int> keys[] = {
      {"IIF(RECNO() = 3, n, name)", 204},
      {"LEFT(name, RECNO())", 204},
      {"{1}", 317},
      {"SPACE(331)", 313},
      {"TRIM(name)", 313},
      {"name" + std::string(430, ' '), 313},
  };
  for (const auto& [key, error] : keys) {
    EXPECT_FALSE(build({"bad", key})) << key;
    EXPECT_EQ(errors.take(), std::vector{error}) << key;
  }
  EXPECT_FALSE(build({"bad", "name", "RECNO() < 3 .OR. DBOBJECT():abort()"}));
  EXPECT_FALSE(build({"t.dbf", "name"}));
  EXPECT_EQ(errors.take().at(0), 105);
  EXPECT_EQ(file_names(), std::vector<std::string>{"t.dbf"});
  EXPECT_EQ(walk(true).size(), 5U);
}

// A disk that refuses a step of a rebuild, or of an INDEX ON over an index, leaves the old index, which asks for a
// rebuild where it was being rebuilt, or the new one; the answer says which, and nothing is left beside it.
TEST_F(IndexBuild, ARefusedStepLeavesTheOldIndexOrTheNew) {
  const Order old_order{"x", kLongKey}, new_order{"x", "PADR(name, 190)"};
  create_table(1500);
  for (const bool reindex : {true, false}) {
    for (int nth = 1, struck = true; struck; ++nth) {
      SCOPED_TRACE(format("%s refused at change %d", reindex ? "REINDEX" : "INDEX ON", nth));
      ASSERT_TRUE(build(old_order));
      bool done = false;
      {
        const platform::FaultInjection fault({.nth = nth});
        done = reindex ? call("dbreindex").is_true() : build(new_order);
        struck = fault.struck();
      }
      EXPECT_EQ(errors.take().empty(), done);
      EXPECT_TRUE(done || struck);
      call("dbclearindex");
      ASSERT_TRUE(call("ordlistadd", "x").is_true());
      const bool asks = run("INDEXCHECK()") == "2";
      EXPECT_EQ(asks, reindex && !done);
      if (asks) {
        ASSERT_TRUE(call("dbreindex").is_true());
      }
      verify(done && !reindex ? new_order : old_order);
      EXPECT_EQ(file_names(), (std::vector<std::string>{"t.dbf", "x.idx"}));
    }
  }
}

// Where the folder takes no new file, the index is built over where it is.
TEST_F(IndexBuild, AFolderThatTakesNoNewFileHasTheIndexBuiltOver) {
  const Order order{"x", kLongKey};
  create_table(300);
  ASSERT_TRUE(build(order));
  for (const bool reindex : {true, false}) {
    const platform::FaultInjection refusal({.operations = platform::kWrites, .error = EACCES});
    EXPECT_TRUE(reindex ? call("dbreindex").is_true() : build(order));
    EXPECT_TRUE(refusal.struck());
    verify(order);
    EXPECT_EQ(file_names(), (std::vector<std::string>{"t.dbf", "x.idx"}));
  }
}

TEST_F(IndexBuild, ASubsetOfAnOrderCanReplaceItsOwnFile) {
  create_table(60);
  ASSERT_TRUE(build({"part", "n", "n > 0"}));
  run("DBAPPEND(), FIELDPUT(2, 5), DBGOTOP()");
  run("DBOBJECT():setordercondition('n > 0 .AND. n < 30', {|| n < 30})");
  ASSERT_EQ(run("ORDCREATE('part', NIL, 'name', NIL, NIL, NIL, .T.)"), ".T.");
  verify({"part", "name", "n > 0 .AND. n < 30"});
}

TEST_F(IndexBuild, BigEndianFilesAreReadAndStayThatWay) {
  constexpr size_t kMostKeys = 61, kKeys = 8 * kMostKeys + 8;
  const Order order{"big", "n"};
  create_table(150);
  ASSERT_TRUE(build(order));
  call("dbclearindex");
  std::string bytes = read_file("big.idx");
  const auto swap_each = [&](size_t from, size_t to, size_t width) {
    for (; from < to; from += width) std::reverse(&bytes[from], &bytes[from + width]);
  };
  bytes[1] = '\x80';
  swap_each(8, 12, 2);
  swap_each(12, 32, 4);
  for (size_t page = 1024; page < bytes.size(); page += 1024) {
    swap_each(page, page + kKeys, 4);
    swap_each(page + kKeys, page + kKeys + 8 * kMostKeys, 8);
  }
  write_file("big.idx", bytes);

  ASSERT_EQ(run("ORDLISTADD('big')"), ".T.");
  for (int i = 0; i < 100; ++i) append_random();
  verify(order);
  EXPECT_EQ(read_file("big.idx")[1], '\x80');

  // Until it is rebuilt where new indexes are to be little-endian.
  const ScopedValue little_endian(switches[Switch::intelcompat], true);
  ASSERT_TRUE(call("dbreindex").is_true());
  EXPECT_EQ(read_file("big.idx")[1], '\0');
  verify(order);
}

}  // namespace
}  // namespace dv::test
