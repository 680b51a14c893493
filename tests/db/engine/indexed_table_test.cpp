// What the table owes its indexes when a write fails and when it is packed or opened again.
#include "db/engine/support/table_test.h"

namespace dv::test {
namespace {

using platform::FaultInjection;

class IndexedTable : public TableTest {
 protected:
  void SetUp() override {
    create("t", R"({{"c","C",1,0}, {"n","N",1,0}})");
    fill(R"({{"b", 3}, {"d", 1}, {"a", 4}, {"c", 2}})");
    run(R"({DBCREATEINDEX("by_c", "c"), DBCREATEINDEX("by_n", "n"), DBCLEARINDEX()})");
    run(R"({DBSETINDEX("by_c"), DBSETINDEX("by_n"), ORDSETFOCUS(2), DBGOTO(1)})");
  }
};

TEST_F(IndexedTable, KeysDoNotFollowAFailedWrite) {
  ask("fieldput", "n", 9);
  {
    const FaultInjection fault({.operations = platform::kWrites});
    ask("goto", 2);
  }
  EXPECT_THAT(errors.take(), ElementsAre(104));
  EXPECT_EQ(rows(), R"({"d", 1}{"c", 2}{"b", 3}{"a", 4})");
}

// The table then gives its orders up, and they have to be built again.
TEST_F(IndexedTable, ACommitOrCloseThatCannotStoreAKeyAnswersFalse) {
  enum { kCommit, kClose, kCloseWithoutCommit };
  for (const auto& [how, n] : {std::pair{kCommit, 9}, {kClose, 8}, {kCloseWithoutCommit, 7}}) {
    const bool closes = how != kCommit;
    if (how == kCloseWithoutCommit) run("_aGlobSetting[145] := 3");
    ask("fieldput", "n", n);
    {
      const FaultInjection fault({.operations = platform::kWrites, .nth = 2});  // the record goes, its key does not
      EXPECT_EQ(closes ? ask("close") : ask("commit", Value(), true, true), ".F.") << how;
    }
    EXPECT_THAT(errors.take(), ElementsAre(104)) << how;
    call("dbcloseall");
    ASSERT_TRUE(use("t"));
    EXPECT_EQ(rows(), format(R"({"b", %d}{"d", 1}{"a", 4}{"c", 2})", n));
    run(R"({DBCREATEINDEX("by_c", "c"), DBCREATEINDEX("by_n", "n"), DBCLEARINDEX()})");
    run(R"({DBSETINDEX("by_c"), DBSETINDEX("by_n"), ORDSETFOCUS(2), DBGOTO(1)})");
  }
}

TEST_F(IndexedTable, AWalkWhoseKeysAreLostSaysSo) {
  {
    const FaultInjection fault({.operations = platform::kWrites, .nth = 2});  // the record goes, its key does not
    EXPECT_EQ(run("DBEVAL({|| FIELDPUT(2, 9 - n)})"), ".F.");
  }
  EXPECT_THAT(errors.take(), ElementsAre(104));
  EXPECT_EQ(run("DBGOTO(2), {INDEXORD(), n}"), "{0, 8}");
}

TEST_F(IndexedTable, PackKeepsOrdersAndFilterWhetherItFailsOrNot) {
  ask("delete");
  ask("setfilter", "n > 1");
  {
    const FaultInjection fault({.operations = platform::kRenames});
    EXPECT_EQ(ask("pack"), ".F.");
  }
  EXPECT_THAT(errors.take(), ElementsAre(107));
  EXPECT_EQ(rows(), R"({"c", 2}{"b", 3}*{"a", 4})");

  EXPECT_EQ(ask("pack"), ".T.");
  EXPECT_EQ(run("{INDEXORD(), n, INDEXCHECK(1), INDEXCHECK(2)}"), "{2, 2, 0, 0}");
  run("{DBOBJECT():clearfilter(), ORDSETFOCUS(1)}");
  EXPECT_EQ(rows(), R"({"a", 4}{"c", 2}{"d", 1})");

  EXPECT_EQ(ask("zap"), ".T.");
  fill(R"({{"z", 1}, {"y", 2}})");
  EXPECT_EQ(rows(), R"({"y", 2}{"z", 1})");
}

TEST_F(IndexedTable, AWalkThatLosesAWriteSaysSo) {
  const FaultInjection fault({.operations = platform::kWrites});
  EXPECT_EQ(run("DBEVAL({|| FIELDPUT(1, UPPER(c))})"), ".F.");
  EXPECT_THAT(errors.take(), ElementsAre(104));
}

TEST_F(IndexedTable, PackIgnoresAConditionMeantForTheNextIndex) {
  run("DBOBJECT():setordercondition(, , , , , , , 1), __DBPACK(), ORDSETFOCUS(1)");
  EXPECT_EQ(rows(), R"({"a", 4}{"b", 3}{"c", 2}{"d", 1})");
}

TEST_F(IndexedTable, ABreakOutOfTheRebuildLeavesNoOldIndexInUse) {
  run("hook := {|| ''}, DBCREATEINDEX('odd', 'c + EVAL(hook)'), DBGOTO(1), DBDELETE()");
  const Value leave = make_block([](Block&) -> Value { break_sequence(); });
  eval(exp_eval("{|b| hook := b}"), leave);
  EXPECT_TRUE(begin_sequence([] { call("__dbpack"); }));
  EXPECT_EQ(rows(), R"({"d", 1}{"a", 4}{"c", 2})");
  EXPECT_EQ(run("hook := {|| ''}, {__DBPACK(), ORDSETFOCUS(1)}[1]"), ".T.");
  EXPECT_EQ(rows(), R"({"a", 4}{"c", 2}{"d", 1})");
}

TEST_F(IndexedTable, ReopeningKeepsAreaAliasAndOrder) {
  run("DBOBJECT():alias := 'mine'");
  EXPECT_EQ(run("{DBAUTOREOPEN(), ISDBEXCL(), ALIAS(), INDEXORD()}"), R"({.T., .F., "MINE", 2})");
  EXPECT_EQ(rows(), R"({"d", 1}{"c", 2}{"b", 3}{"a", 4})");
  EXPECT_EQ(run("{DBAUTOREOPEN(.T.), ISDBEXCL(), DBCLOSEAREA(), DBAUTOREOPEN()}"), "{.T., .T., .T., .F.}");
}

}  // namespace
}  // namespace dv::test
