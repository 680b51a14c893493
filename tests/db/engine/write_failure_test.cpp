#include <random>

#include "db/engine/support/table_test.h"
#include "db/engine/table/record_store.h"

namespace dv::test {
namespace {

using platform::FaultEffect;
using platform::FaultInjection;

class WriteFailure : public TableTest {
 protected:
  void SetUp() override { make("t", R"({{"name","C",5,0}, {"m","M",10,0}})", R"({{"one", "1"}, {"two", "2"}})"); }

  static constexpr const char* kRows = R"({"one", "1"}{"two", "2"})";
};

TEST_F(WriteFailure, AFailedAppendLeavesTheFileAsItWas) {
  const std::string before = read_file("t.dbf");
  for (const FaultEffect effect : {FaultEffect::fail, FaultEffect::tear, FaultEffect::fail_rest}) {
    for (const auto& [how, nth] : {std::pair{Use::exclusive, 1}, {Use::shared, 1}, {Use::shared, 2}}) {
      ASSERT_TRUE(use("t", how));
      {
        const FaultInjection fault({.operations = platform::kWrites, .nth = nth, .effect = effect});
        EXPECT_EQ(ask("append"), ".F.");
      }
      EXPECT_THAT(errors.take(), ElementsAre(104));
      EXPECT_EQ(run("{NETERR(), LASTREC(), name, DBOBJECT():rlocklist}"), R"({.T., 2, "one  ", {}})");
      close();
      EXPECT_EQ(read_file("t.dbf"), before);
    }
  }
}

TEST_F(WriteFailure, AChangeThatCannotBeWrittenDoesNotFollowTheMove) {
  ASSERT_TRUE(use("t"));
  ask("fieldput", 1, "lost");
  {
    const FaultInjection fault({.operations = platform::kWrites});
    ask("skip");
  }
  EXPECT_THAT(errors.take(), ElementsAre(104));
  close();
  EXPECT_EQ(rows_of("t"), kRows);
}

TEST_F(WriteFailure, TheMessageNamesTheFileAndTheReason) {
  ASSERT_TRUE(use("t"));
  ask("fieldput", 1, "lost");
  {
    const FaultInjection fault({.operations = platform::kWrites});
    ask("skip");
  }
  EXPECT_THAT(errors.last().description, ::testing::HasSubstr("t.dbf' fd="));
  EXPECT_THAT(errors.last().description, ::testing::HasSubstr("errno=28 (No space left on device)"));
  EXPECT_THAT(errors.take(), ElementsAre(104));
}

TEST_F(WriteFailure, AMemoThatCannotBeWrittenLeavesTheField) {
  ASSERT_TRUE(use("t"));
  for (const int nth : {1, 2}) {
    const FaultInjection fault({.operations = platform::kWrites, .nth = nth, .effect = FaultEffect::tear});
    EXPECT_EQ(ask("fieldput", 2, std::string(600, 'x')), "NIL");
    EXPECT_THAT(errors.take(), ElementsAre(104));
  }
  EXPECT_EQ(rows(), kRows);
}

TEST_F(WriteFailure, AWriteInPlaceThatFailsHalfWayIsUndone) {
  make("u", R"({{"c","C",30,0}, {"m","M",10,0}, {"v","V",10,0}})", R"({{"old", "old", "old value"}})");
  for (const char* field : {"c", "m", "v"}) {
    ASSERT_TRUE(use("u"));
    const FaultInjection fault({.operations = platform::kWrites, .effect = FaultEffect::tear});
    ask("fieldput", field, "new text");
    close();
    EXPECT_THAT(errors.take(), ElementsAre(104));
    EXPECT_EQ(rows_of("u"), R"({"old", "old", "old value"})") << field;
  }
}

TEST_F(WriteFailure, CommitAndCloseAnswerForEveryWriteAndSync) {
  for (const bool closes : {false, true}) {
    for (int nth = 1;; ++nth) {
      ASSERT_TRUE(use("t"));
      fill(R"({{"more", "memo"}})");
      const FaultInjection fault({.nth = nth});
      const std::string answer = closes ? ask("close") : ask("commit", Value(), true, true);
      const bool struck = fault.struck();
      EXPECT_EQ(answer, struck ? ".F." : ".T.") << nth;
      EXPECT_EQ(errors.take(), struck ? std::vector{104} : std::vector<int>{}) << nth;
      const FaultInjection none({.nth = 0});
      call("dbcloseall");
      if (!struck) break;
    }
  }
}

TEST_F(WriteFailure, ATableThatWasOnlyReadIsNeitherWrittenNorSynced) {
  const FaultInjection counter({.nth = 0});
  for (const Use how : {Use::exclusive, Use::shared}) {
    ASSERT_TRUE(use("t", how));
    EXPECT_EQ(rows(), kRows);
    call("dbcommit", true);
    close();
  }
  EXPECT_EQ(counter.count(), 0);
}

TEST_F(WriteFailure, AKillLeavesAnExclusiveTableAtItsLastCommit) {
  run_in_child([] {
    use("t");
    fill(R"({{"three", "3"}})");
    call("dbcommit", true);
    fill(R"({{"four", "4"}, {"five", "5"}})");
    return raise(SIGKILL);
  });
  EXPECT_EQ(rows_of("t"), std::string(kRows) + R"({"three", "3"})");
}

TEST_F(WriteFailure, GatheredAppendsAreFewWritesAndALostOneIsReported) {
  create("wide", R"({{"line","C",4111,0}})");
  const auto append_lines = [](int count) {
    GatheredWrites gathered(state());
    for (int i = 0; i < count && call("dbappend").is_true(); ++i) call("fieldput", 1, std::to_string(state().recno));
    return gathered.finish();
  };
  {
    const FaultInjection counter({.nth = 0});
    EXPECT_TRUE(append_lines(200));
    EXPECT_EQ(counter.count(), 4);
  }
  const FaultInjection fault({.operations = platform::kWrites, .nth = 3, .effect = FaultEffect::tear});
  EXPECT_FALSE(append_lines(200));
  EXPECT_THAT(errors.take(), ElementsAre(104));
  const uint32_t kept = state().lastrec;
  EXPECT_TRUE(kept > 200 && kept < 400) << kept;
  close();
  EXPECT_EQ(read_file("wide.dbf").size(), 65 + kept * 4112);
  ASSERT_TRUE(use("wide"));
  EXPECT_EQ(run("{DBGOBOTTOM(), VAL(line)}[2]"), std::to_string(kept));
}

TEST_F(WriteFailure, AGatheredChangeThatFailsHalfWayLeavesTheRecordsAsTheyWere) {
  create("wide", R"({{"line","C",1500,0}})");
  fill(R"({{"one"}, {"two"}, {"three"}})");
  close();
  const std::string before = read_file("wide.dbf");
  ASSERT_TRUE(use("wide"));
  {
    GatheredWrites gathered(state());
    for (call("dbgotop"); !state().eof; call("dbskip")) call("fieldput", 1, std::string(1500, 'x'));
    const FaultInjection fault({.operations = platform::kWrites, .effect = FaultEffect::tear});
    EXPECT_FALSE(gathered.finish());
  }
  EXPECT_THAT(errors.take(), ElementsAre(104));
  close();
  EXPECT_EQ(read_file("wide.dbf").substr(65), before.substr(65));
  EXPECT_EQ(rows_of("wide"), R"({"one"}{"two"}{"three"})");
}

// Records that this process wrote are undone from the copies it keeps of them, whatever order the changes came in:
// the same bytes as the file had, blanks and all. 0 writes what was gathered so far; a change of another record in
// that window, out of order, has the file read.
TEST_F(WriteFailure, AGatheredChangeOfRecordsWrittenHereThatFailsHalfWayIsUndone) {
  constexpr int kRecords = 3;
  const std::vector<std::vector<int>> orders = {{1, 2, 3}, {1, 1, 2, 3, 2}, {1, 2, 3, 4, 5},   {2, 3, 1}, {1, 3},
                                                {3},       {1, 2, 0, 3, 2}, {1, 2, 3, 0, 1, 4}};
  for (const std::vector<int>& order : orders) {
    create("wide", R"({{"line","C",1500,0}})");
    fill(R"({{"one"}, {REPLICATE("y", 1400) + " end"}, {""}})");
    std::string before;
    {
      GatheredWrites gathered(state());
      for (const int n : order) {
        if (n == 0 || before.empty()) {
          ASSERT_TRUE(flush_gathered(state()));
          before = read_file("wide.dbf");
        }
        if (n == 0) continue;
        n > kRecords ? call("dbappend") : call("dbgoto", n);
        call("fieldput", 1, std::string(100 * n, 'x'));
      }
      const FaultInjection fault({.operations = platform::kWrites, .effect = FaultEffect::tear});
      EXPECT_FALSE(gathered.finish());
    }
    EXPECT_THAT(errors.take(), ElementsAre(104));
    close();
    EXPECT_EQ(read_file("wide.dbf").substr(65), before.substr(65)) << order.size() << " changes from " << order.front();
  }
}

// Walks, jumps, changes and appends, with and without gathering, against a plain list.
TEST_F(WriteFailure, TheReadAheadWindowNeverShowsOrWritesAStaleRecord) {
  create("w", R"({{"n","4",4,0}, {"pad","C",9000,0}})");
  std::mt19937 random(11);
  std::vector<int> model;
  std::optional<GatheredWrites> gathered;
  int direction = 1;
  for (int step = 0; step < 20000; ++step) {
    const TemporaryScope temporaries;
    const auto dice = random() % 100;
    if (dice < 3 || model.empty()) {
      call("dbappend");
      model.push_back(0);
    } else if (dice < 6) {
      call("dbgoto", random() % model.size() + 1);
      direction = -direction;
    } else if (dice < 7) {
      gathered ? gathered.reset() : void(gathered.emplace(state()));
    } else if (dice < 30) {
      call("fieldput", 1, model[state().recno - 1] = step);
    } else if (call("dbskip", direction); state().eof) {
      call("dbgotop");
    }
    ASSERT_EQ(call("fieldget", 1).integer(), model[state().recno - 1]) << step;
  }
  gathered.reset();
  close();
  const std::string file = read_file("w.dbf");
  ASSERT_EQ(file.size(), 97 + model.size() * 9005);
  for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(load_le<int32_t>(&file[97 + i * 9005 + 1]), model[i]) << i;
}

}  // namespace
}  // namespace dv::test
