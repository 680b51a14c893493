// Orders follow their records.
#include "db/engine/file/data_file.h"
#include "db/engine/index/support/index_test.h"
#include "db/engine/lock/primitives.h"
#include "platform/fault_injection.h"
#include "support/child.h"

namespace dv::test {
namespace {

class IndexUpkeep : public IndexTest {
 protected:
  void build_all() {
    for (const Order& order : orders) ASSERT_TRUE(build(order));
    reopen(false);
  }
  void reopen(bool shared) {
    ASSERT_TRUE(use(shared));
    for (const Order& order : orders) ASSERT_TRUE(call("ordlistadd", order.file).is_true());
  }
  void verify_all() {
    for (const Order& order : orders) verify(order);
  }

  void change_at_random(int changes) {
    for (Loop pass; changes-- > 0; pass.release_temporaries()) {
      const int records = call("lastrec").integer();
      if (records == 0 || pick(3) == 0) {
        append_random();
        continue;
      }
      call("dbgoto", 1 + pick(records));
      if (!call("rlock").is_true()) continue;
      pick(4) > 0 ? write_random() : void(call(pick(3) > 0 ? Name("dbdelete") : Name("dbrecall")));
    }
    call("dbunlock");
  }

  const std::vector<Order> orders = {
      {"up", kLongKey},
      {.file = "down", .key = kLongKey, .descending = true},
      {"some", kLongKey, "n > 0 .AND. !DELETED()"},
      {.file = "once", .key = kLongKey, .unique = true},
      {"field", "n"},
      {"either", "IIF(n > 0, name, STR(n))"},
  };
};

TEST_F(IndexUpkeep, RandomChangesMatchTheModel) {
  create_table();
  build_all();
  for (const bool shared : {false, true, false}) {
    change_at_random(250);
    verify_all();
    reopen(shared);
  }
  verify_all();
}

TEST_F(IndexUpkeep, AnOrderThatRunsEmptyUsesItsPagesAgain) {
  const Order order{"some", kLongKey, "!DELETED()"};
  create_table(120);
  ASSERT_TRUE(build(order));
  Records records = walk(true);
  std::ranges::shuffle(records, random);
  for (const uint32_t record : records) {
    call("dbgoto", record);
    call("dbdelete");
    if (record % 20 == 0) verify(order);
  }
  const CheckedIndex empty = verify(order);
  EXPECT_EQ(empty.levels, 0);
  run("DBGOTO(5), DBRECALL()");
  EXPECT_EQ(verify(order).free_pages, empty.free_pages - 1);
}

TEST_F(IndexUpkeep, AFullLeafSharesWithItsNeighbourBeforeItSplits) {
  const Order order{"name", "name"};
  create_table();
  ASSERT_TRUE(build(order));
  for (int i = 0; i < 100; ++i) run(format("DBAPPEND(), FIELDPUT(1, '%03d')", i));
  const CheckedIndex checked = verify(order);
  EXPECT_EQ(checked.leaf_sizes.size(), 2U);
  EXPECT_EQ(checked.root, 1U);
}

TEST_F(IndexUpkeep, PackZapCommitAndCloseKeepOrdersRight) {
  create_table();
  build_all();
  change_at_random(150);
  run("ORDSETFOCUS(2), DBAPPEND()");
  ASSERT_TRUE(send(driver(), "pack").is_true());
  EXPECT_EQ(run("INDEXORD()"), "2");
  verify_all();
  run("DBAPPEND()");  // its keys are still held back at the close
  reopen(false);
  verify_all();
  run("DBAPPEND()");
  ASSERT_TRUE(send(driver(), "zap").is_true());
  verify_all();
  change_at_random(20);
  reopen(true);
  verify_all();
}

// Every file of the exclusive table is read through a view of it, which its writes, PACK and ZAP must keep right.
TEST_F(IndexUpkeep, ViewsOfTheFilesServeAsTheFilesDo) {
  const ScopedValue mapped_from(least_mapped_size, 1);
  create_table(100);
  build_all();
  for (int round = 0; round < 3; ++round) {
    change_at_random(200);
    verify_all();
    reopen(false);
  }
  ASSERT_TRUE(send(driver(), "pack").is_true());
  verify_all();
  reopen(false);
  ASSERT_TRUE(send(driver(), "zap").is_true());
  change_at_random(50);
  verify_all();
}

TEST_F(IndexUpkeep, NumbersWithinTheToleranceAreFoundAgain) {
  create_table(200);
  ASSERT_TRUE(build({"fine", "n * 0 + (n % 3) / 97"}));
  for (int i = 0; i < 400; ++i) run(format("DBGOTO(%d), FIELDPUT(2, %d / 100)", 1 + pick(200), pick(300)));
  Records records = walk(true);
  std::ranges::sort(records);
  EXPECT_EQ(records.size(), 200U);
  EXPECT_EQ(std::ranges::adjacent_find(records), records.end());
}

TEST_F(IndexUpkeep, KeysFollowTheMemosThatTheyAreMadeOf) {
  const Order order{"memos", "PADR(note, 3) + PADR(value, 3)"};
  create("t", R"({{"NOTE", "M", 10, 0}, {"VALUE", "V", 10, 0}})");
  fill(R"({{"a", "a"}, {"b", "b"}, {"b", "c"}})");
  ASSERT_TRUE(build(order));
  run("DBGOTO(1), FIELDPUT(1, 'z'), DBGOTO(2), FIELDPUT(2, 'z')");
  verify(order);
}

TEST_F(IndexUpkeep, AChangeThatCannotBeWrittenLeavesTheKeysAlone) {
  const Order order{"name", "name"};
  create_table(5);
  ASSERT_TRUE(build(order));
  {
    const platform::FaultInjection fault({.operations = platform::kWrites});
    run("FIELDPUT(1, 'lost'), DBSKIP()");
  }
  EXPECT_EQ(errors.take(), std::vector{104});
  verify(order);
}

// The record keeps its change, and the order loses its entry.
TEST_F(IndexUpkeep, AKeyOfAnotherTypeIsReported) {
  create_table(4);
  ASSERT_TRUE(build({"mixed", "IIF(n > 100, DATE(), name)"}));
  run("DBGOTO(2), FIELDPUT(2, 500), DBGOTO(1)");
  EXPECT_EQ(errors.take(), std::vector{317});
  EXPECT_EQ(run("(DBGOTO(2), FIELDGET(2))"), "500");
  send(driver(), "commit", Value(), true, true);
  const CheckedIndex checked = check_index("mixed.idx");
  EXPECT_EQ(checked.problem, "");
  EXPECT_EQ(checked.entries.size(), 3U);
  EXPECT_TRUE(std::ranges::none_of(checked.entries, [](const CheckedEntry& entry) { return entry.record == 2; }));
}

TEST_F(IndexUpkeep, AnEntryThatIsThereAlreadyIsReportedAndNotAdded) {
  const Order order{"name", "name"};
  create_table(4);
  ASSERT_TRUE(build(order));
  run("DBGOTO(2), DBOBJECT():indexappend(), DBOBJECT():indexsynchronize(0)");
  EXPECT_EQ(errors.take(), std::vector{416});
  verify(order);
}

TEST_F(IndexUpkeep, ABuildLeavesTheFileThatAnotherIsBuilding) {
  create_table(1);
  write_file("busy.idx", "half built");
  const auto builder = platform::File::open("busy.idx", {.access = platform::Access::read_write});
  ASSERT_TRUE(vgs_lockf(*builder, LockfCommand::try_lock, 0));
  EXPECT_FALSE(call("dbcreateindex", "busy", "1").is_true());
  EXPECT_EQ(read_file("busy.idx"), "half built");
}

TEST_F(IndexUpkeep, SeveralProcessesShareOneSetOfOrders) {
  create_table(10);
  build_all();
  call("dbcloseall");
  const auto work = [&](int seed) {
    return [this, seed] {
      random.seed(seed);
      reopen(true);
      for (int round = 0; round < 10; ++round) {
        change_at_random(10);
        run("DBSEEK('k30', .T.), DBSKIP(3), DBSKIP(-5)");
      }
      call("dbcloseall");
      for (const ErrorLog::Entry& error : errors.entries) std::fprintf(stderr, "%s\n", error.description.c_str());
      return errors.entries.empty() && !HasFailure() ? 0 : 1;
    };
  };
  Child children[] = {Child(work(1)), Child(work(2)), Child(work(3))};
  for (Child& child : children) {
    const Outcome outcome = child.wait();
    EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  }
  reopen(true);
  EXPECT_GT(call("lastrec").integer(), 50);
  verify_all();
}

// The counter wraps, so the writes of others and then of this process can bring it back to its value at the open.
TEST_F(IndexUpkeep, WritesThatBringTheCounterBackRoundStillReachTheOrders) {
  constexpr size_t kTableCounter = 31, kIndexCounter = 7;
  create_table(10);
  build_all();
  call("dbcloseall");
  reopen(true);
  const auto at_open = static_cast<uint8_t>(read_file("t.dbf")[kTableCounter]);
  ASSERT_GT(at_open, 1);
  // What another process leaves behind when it has written all but the last step of a round.
  const char before = static_cast<char>(at_open == 2 ? 255 : at_open - 1);
  const auto set_byte = [](const std::string& path, size_t offset, char value) {
    std::string bytes = read_file(path);
    bytes[offset] = value;
    write_file(path, bytes);
  };
  set_byte("t.dbf", kTableCounter, before);
  for (const Order& order : orders) set_byte(order.file + ".idx", kIndexCounter, before);

  run("DBGOTO(1), RLOCK(), FIELDPUT(1, 'k99'), DBCOMMIT(), DBUNLOCK()");
  ASSERT_EQ(static_cast<uint8_t>(read_file("t.dbf")[kTableCounter]), at_open);
  call("dbcloseall");
  for (const Order& order : orders)
    EXPECT_EQ(static_cast<uint8_t>(read_file(order.file + ".idx")[kIndexCounter]), at_open) << order.file;
  reopen(true);
  verify_all();
}

}  // namespace
}  // namespace dv::test
