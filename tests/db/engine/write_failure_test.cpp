#include <random>

#include "db/engine/support/table_test.h"
#include "db/engine/table/record_store.h"
#include "support/child.h"

namespace dv::test {
namespace {

using platform::FaultEffect;
using platform::FaultInjection;

class WriteFailure : public TableTest {
 protected:
  void SetUp() override { make("t", R"({{"name","C",5,0}, {"m","M",10,0}})", R"({{"one", "1"}, {"two", "2"}})"); }

  static constexpr const char* kRows = R"({"one", "1"}{"two", "2"})";
  static constexpr size_t kHeaderBytes = 97, kRecordBytes = 16;
};

// Where the disk cannot set room aside for an exclusive table's appends, each writes its record at once.
TEST_F(WriteFailure, AFailedAppendLeavesTheFileAsItWas) {
  const std::string before = read_file("t.dbf");
  for (const FaultEffect effect : {FaultEffect::fail, FaultEffect::tear, FaultEffect::fail_rest}) {
    for (const auto& [how, nth] : {std::pair{Use::exclusive, 1}, {Use::shared, 1}, {Use::shared, 2}}) {
      ASSERT_TRUE(use("t", how));
      {
        const FaultInjection fault(
            {.operations = platform::kWrites, .nth = nth, .effect = effect, .refused = platform::kReservations});
        EXPECT_EQ(ask("append"), ".F.");
      }
      EXPECT_THAT(errors.take(), ElementsAre(104));
      EXPECT_EQ(run("{NETERR(), LASTREC(), name, DBOBJECT():rlocklist}"), R"({.T., 2, "one  ", {}})");
      close();
      EXPECT_EQ(read_file("t.dbf"), before);
    }
  }
}

// An exclusive table's new records wait in the room set aside for them until the close, which writes them in one go:
// when that write fails, the close says so and the file holds the records that it held, and no more bytes.
TEST_F(WriteFailure, AppendsThatCannotReachTheFileAtTheCloseLeaveItAsItWas) {
  const std::string before = read_file("t.dbf");
  for (const FaultEffect effect : {FaultEffect::fail, FaultEffect::tear, FaultEffect::fail_rest}) {
    write_file("t.dbf", before);
    ASSERT_TRUE(use("t"));
    {
      const FaultInjection fault({.operations = platform::kWrites, .effect = effect});
      EXPECT_EQ(run("DBAPPEND(), FIELDPUT(1, 'add'), DBAPPEND(), {LASTREC(), NETERR()}"), "{4, .F.}");
      EXPECT_EQ(fault.count(), 0);
      EXPECT_EQ(ask("close"), ".F.");
    }
    EXPECT_EQ(errors.take().front(), 104);
    EXPECT_EQ(read_file("t.dbf").size(), before.size());
    EXPECT_EQ(rows_of("t"), kRows);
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

// Of an exclusive table, the records past the count that the header last recorded wait in memory until something needs
// them in the file, here a commit, a lock and an index; a record that the header counts is written as it is left, so
// that a kill keeps it as it did.
TEST_F(WriteFailure, AppendsPastTheCountWaitAndCountedRecordsAreWrittenAsTheyAreLeft) {
  const auto in_file = [](int n) {
    const std::string file = read_file("t.dbf");
    const size_t at = kHeaderBytes + (n - 1) * kRecordBytes;
    return at < file.size() ? file.substr(at + 1, 5) : std::string("none");
  };
  ASSERT_TRUE(use("t"));
  EXPECT_EQ(run("DBAPPEND(), FIELDPUT(1, 'add'), DBAPPEND(), DBGOTO(3), name"), R"("add  ")");
  EXPECT_EQ(in_file(3), "none");
  EXPECT_EQ(run("DBCOMMIT(.T.)"), ".T.");
  EXPECT_EQ(in_file(4), "     ");
  EXPECT_EQ(run("DBAPPEND(), FIELDPUT(1, 'lock'), DBGOTO(1), RLOCK()"), ".T.");
  EXPECT_EQ(in_file(5), "lock ");
  EXPECT_EQ(run("DBAPPEND(), DBGOTO(1), FIELDPUT(1, 'chg'), DBGOTO(4), FIELDPUT(1, 'four'), DBGOTO(2), RECNO()"), "2");
  EXPECT_EQ(in_file(1), "chg  ");
  EXPECT_EQ(in_file(4), "four ");
  EXPECT_EQ(run("DBAPPEND(), FIELDPUT(1, 'idx'), DBGOTO(1), LASTREC()"), "7");
  EXPECT_EQ(in_file(7), "none");
  EXPECT_EQ(run("DBCREATEINDEX('x', 'name'), INDEXORD()"), "1");
  EXPECT_EQ(in_file(7), "idx  ");
  close();
  EXPECT_EQ(rows_of("t"), R"({"chg", "1"}{"two", "2"}{"add", ""}{"four", ""}{"lock", ""}{"", ""}{"idx", ""})");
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

// The change of the last record and the blank record of the append after it go out together: one write a record, where
// the disk cannot set room aside for the appends. Where it can, they wait for the close, which writes them in one.
TEST_F(WriteFailure, AnAppendAfterAChangeIsOneWrite) {
  constexpr int kRecords = 50;
  for (const bool room : {false, true}) {
    create("w", R"({{"name","C",20,0}, {"n","N",6,0}})");
    {
      const FaultInjection counter({.operations = platform::kWrites | platform::kSyncs,
                                    .nth = 0,
                                    .refused = room ? 0U : unsigned{platform::kReservations}});
      for (int i = 1; i <= kRecords; ++i) fill(format(R"({{"name %d", %d}})", i, i));
      EXPECT_EQ(counter.count(), room ? 0 : kRecords);
      close();
      // The last change or all the records, the header and the sync.
      EXPECT_EQ(counter.count(), (room ? 0 : kRecords) + 3);
    }
    ASSERT_TRUE(use("w"));
    EXPECT_EQ(run("{LASTREC(), DBGOTO(17), TRIM(name), n, DBGOBOTTOM(), TRIM(name)}"),
              R"({50, .T., "name 17", 17, .T., "name 50"})");
    close();
    EXPECT_EQ(read_file("w.dbf").size(), 97 + kRecords * 27);
  }
}

// Where the disk cannot set room aside: whichever write fails, the append fails with the file as it was, or with only
// the change in it; the message names the record that could not be written.
TEST_F(WriteFailure, AnAppendAfterAChangeOfTheLastRecordFailsWhole) {
  const std::string before = read_file("t.dbf");
  for (const FaultEffect effect : {FaultEffect::fail, FaultEffect::tear, FaultEffect::fail_rest}) {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(testing::Message() << "effect " << static_cast<int>(effect) << ", write " << nth);
      ASSERT_TRUE(use("t"));
      ask("goto", 2);
      ask("fieldput", 1, "new");
      bool struck = false;
      {
        const FaultInjection fault(
            {.operations = platform::kWrites, .nth = nth, .effect = effect, .refused = platform::kReservations});
        const std::string added = ask("append");
        struck = fault.struck();
        EXPECT_EQ(added, struck ? ".F." : ".T.");
      }
      if (!struck) {
        close();
        EXPECT_EQ(rows_of("t"), R"({"one", "1"}{"new", "2"}{"", ""})");
        write_file("t.dbf", before);
        break;
      }
      const std::string message = errors.last().description;
      EXPECT_THAT(errors.take(), ElementsAre(104));
      EXPECT_EQ(run("{NETERR(), LASTREC()}"), "{.T., 2}");
      close();
      const std::string table = read_file("t.dbf");
      EXPECT_EQ(table.size(), before.size());
      const bool change_kept = rows_of("t") == R"({"one", "1"}{"new", "2"})";
      EXPECT_TRUE(change_kept || table == before) << rows_of("t");
      const std::string first_byte_of_record = std::to_string(kHeaderBytes + (change_kept ? 2 : 1) * kRecordBytes);
      EXPECT_THAT(message, ::testing::HasSubstr("bytes " + first_byte_of_record + "..."));
      EXPECT_THAT(message, ::testing::HasSubstr(change_kept ? "diAddRec()" : "flush_rec()"));
      write_file("t.dbf", before);
    }
  }
}

// A kill at any step of a change of the last record, the append after it and the new record's fields leaves a table
// that opens with whole records only, and takes the next append as if nothing had happened.
TEST_F(WriteFailure, AKillAtAnyStepOfAnAppendAfterAChangeLeavesWholeRecords) {
  const std::string before = read_file("t.dbf");
  const std::vector<std::string> states = {kRows, R"({"one", "1"}{"new", "2"})", R"({"one", "1"}{"new", "2"}{"", ""})",
                                           R"({"one", "1"}{"new", "2"}{"add", ""})"};
  int kills = 0;
  for (int nth = 1, killed = true; killed; ++nth) {
    SCOPED_TRACE(testing::Message() << "killed at operation " << nth);
    write_file("t.dbf", before);
    const Outcome outcome = run_in_child([&] {
      use("t");
      ask("goto", 2);
      ask("fieldput", 1, "new");
      const FaultInjection fault({.nth = nth, .effect = FaultEffect::kill});
      const bool appended = ask("append") == ".T.";
      ask("fieldput", 1, "add");
      return appended && close() ? 0 : 1;
    });
    killed = outcome.signal != 0;
    ASSERT_TRUE(killed || outcome.exit_code == 0) << outcome.exit_code;
    kills += killed;
    ASSERT_TRUE(use("t"));
    errors.take();
    const std::string shown = rows();
    EXPECT_THAT(shown, testing::AnyOfArray(states));
    const int count = call("lastrec").integer();
    EXPECT_EQ(call("reccount").integer(), count);
    ASSERT_EQ(ask("append"), ".T.");
    ask("fieldput", 1, "z");
    close();
    EXPECT_TRUE(errors.entries.empty()) << errors.entries.front().description;
    EXPECT_EQ(rows_of("t"), shown + R"({"z", ""})");
    EXPECT_EQ(read_file("t.dbf").size(), kHeaderBytes + (count + 1) * kRecordBytes);
  }
  EXPECT_GT(kills, 3) << kills;
  write_file("t.dbf", before);
}

// An error block that runs while an append waits for its record, here for the change of another record that could not
// be written, may change the last record and close the table: no record that nobody appended stays in the file.
TEST_F(WriteFailure, AnErrorBlockThatClosesTheTableDuringAnAppendLeavesNoBlankBehind) {
  ASSERT_TRUE(use("t"));
  run("ERRORBLOCK({|| DBGOTO(2), FIELDPUT(1, 'eb'), DBGOTO(1), DBCLOSEAREA(), .F.})");
  ask("goto", 1);
  ask("fieldput", 1, "new");
  {
    const FaultInjection fault({.operations = platform::kWrites, .refused = platform::kReservations});
    ask("append");
  }
  EXPECT_EQ(run("USED()"), ".F.");
  EXPECT_EQ(rows_of("t"), R"({"one", "1"}{"eb", "2"})");
  EXPECT_EQ(read_file("t.dbf").size(), kHeaderBytes + 2 * kRecordBytes);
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

// The same for records that this process has only read: what the window read them into is what the file has, and
// where they were read one by one, no window holds them and the file is read.
TEST_F(WriteFailure, AGatheredChangeOfRecordsReadHereThatFailsHalfWayIsUndone) {
  const std::vector<std::vector<int>> orders = {{1, 2, 3}, {3}, {2, 3, 1}, {3, 2, 1}, {1, 3}, {3, 1, 2}, {2, 2, 1}};
  for (const std::vector<int>& order : orders) {
    create("wide", R"({{"line","C",1500,0}})");
    fill(R"({{"one"}, {REPLICATE("y", 1400) + " end"}, {""}})");
    close();
    ASSERT_TRUE(use("wide"));
    std::string before;
    {
      GatheredWrites gathered(state());
      for (const int n : order) {
        call("dbgoto", n);
        call("fieldput", 1, std::string(100 * n, 'x'));
      }
      before = read_file("wide.dbf");
      const FaultInjection fault({.operations = platform::kWrites, .effect = FaultEffect::tear});
      EXPECT_FALSE(gathered.finish());
    }
    EXPECT_THAT(errors.take(), ElementsAre(104));
    close();
    EXPECT_EQ(read_file("wide.dbf").substr(65), before.substr(65)) << order.size() << " changes from " << order.front();
  }
}

// The same at random: a table written here, and a run of changes of its wide records, longer and shorter than before,
// and of appends, torn in its last write; the file is as it was before that write, whatever the run wrote before it.
TEST_F(WriteFailure, RandomRunsOfGatheredChangesThatFailHalfWayAreUndone) {
  constexpr size_t kHeader = 97, kRecord = 1505;
  std::mt19937 random(5);
  const auto text = [&] { return std::string(random() % 1501, static_cast<char>('a' + random() % 26)); };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    create("wide", R"({{"line","C",1500,0}, {"n","N",4,0}})");
    const auto records = static_cast<int>(1 + random() % 6);
    for (int n = 1; n <= records; ++n) call("dbappend"), call("fieldput", 1, text()), call("fieldput", 2, n);
    std::string before;
    {
      GatheredWrites gathered(state());
      for (int change = 0, changes = 1 + random() % 5; change < changes; ++change) {
        const auto n = static_cast<int>(random() % (records + 2)) + 1;
        n > records ? call("dbappend") : call("dbgoto", n);
        call("fieldput", 1, text());
        if (random() % 2 == 0) call("fieldput", 2, static_cast<int>(random() % 1000));
      }
      before = read_file("wide.dbf");
      const FaultInjection fault({.operations = platform::kWrites, .effect = FaultEffect::tear});
      EXPECT_FALSE(gathered.finish());
    }
    EXPECT_THAT(errors.take(), ElementsAre(104));
    const std::string after = read_file("wide.dbf");
    ASSERT_EQ(after.substr(kHeader), before.substr(kHeader));
    EXPECT_EQ(static_cast<size_t>(call("lastrec").integer()), (after.size() - kHeader) / kRecord);
    close();
  }
}

// Walks over a table that was reopened, so that what the walks change they have only read: reads ahead and back,
// jumps, changes and appends, gathered and not, now and then a write torn half way. Each time a write fails, the file
// is as it was before.
TEST_F(WriteFailure, RandomWalksOverRecordsReadHereThatFailHalfWayAreUndone) {
  constexpr size_t kHeader = 97, kRecord = 1505;
  std::mt19937 random(13);
  const auto text = [&] { return std::string(random() % 1501, static_cast<char>('a' + random() % 26)); };
  int failures = 0;
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    create("wide", R"({{"line","C",1500,0}, {"n","N",4,0}})");
    // Up to one and a half windows' worth.
    const auto records = static_cast<int>(1 + random() % 260);
    for (int n = 1; n <= records; ++n) call("dbappend"), call("fieldput", 1, text()), call("fieldput", 2, n);
    close();
    ASSERT_TRUE(use("wide"));
    std::optional<GatheredWrites> gathered;
    gathered.emplace(state());
    int direction = 1;
    for (int step = 0; step < 1200; ++step) {
      SCOPED_TRACE(testing::Message() << "step " << step);
      const TemporaryScope temporaries;
      // Without gathering, a change of the record is stored by a write of its own before any other.
      const bool tears = random() % 25 == 0 && (gathered || !state().ucRecStat.changed);
      const std::string before = tears ? read_file("wide.dbf") : std::string();
      std::optional<FaultInjection> fault;
      if (tears) fault.emplace(platform::FaultPlan{.operations = platform::kWrites, .effect = FaultEffect::tear});
      const auto dice = random() % 100;
      if (dice < 2) {
        call("dbappend");
      } else if (dice < 6) {
        call("dbgoto", static_cast<int>(random() % call("lastrec").integer()) + 1);
        direction = -direction;
      } else if (dice < 7) {
        gathered ? gathered.reset() : void(gathered.emplace(state()));
      } else if (dice < 8 && !gathered) {
        close();
        ASSERT_TRUE(use("wide"));
      } else if (dice < 40) {
        call("fieldput", 1, text());
      } else if (call("dbskip", direction); state().eof || state().bof) {
        call("dbgotop");
      }
      if (!tears) continue;
      const bool struck = fault->struck();
      fault.reset();
      if (!struck) continue;
      ++failures;
      errors.take();
      // The records that the table counts; what lies behind them, such as a blank that an append wrote ahead, may go.
      const size_t counted = static_cast<size_t>(call("lastrec").integer()) * kRecord;
      const std::string after = read_file("wide.dbf").substr(kHeader, counted);
      ASSERT_EQ(after.size(), counted);
      const auto differs = std::ranges::mismatch(after, before.substr(kHeader, counted)).in1 - after.begin();
      ASSERT_EQ(differs, static_cast<long>(counted)) << "record " << differs / kRecord + 1;
    }
    gathered.reset();
    errors.take();
    close();
  }
  EXPECT_GT(failures, 20);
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

// Texts of every length, with and without blanks of their own, in wide records that are walked, changed, deleted and
// appended with and without gathering, and reopened now and then: what the buffer, the window's places, the backup and
// the kept copies know of where blanks begin never lets an older text show through.
TEST_F(WriteFailure, TextsOfAnyLengthNeverShowWhatAnEarlierTextLeft) {
  constexpr size_t kWide = 3000, kNarrow = 700, kRecord = 1 + kWide + 5 + kNarrow;
  create("w", format(R"({{"c","C",%zu,0}, {"n","N",5,0}, {"d","C",%zu,0}})", kWide, kNarrow));
  struct Row {
    std::string c, d;
    int n = 0;
    bool deleted = false;
  };
  std::mt19937 random(7);
  const auto text = [&](size_t width) {
    static constexpr size_t kLengths[] = {0, 1, 2, 80, 81, 699, 700, 2999, 3000};
    const size_t length = random() % 3 == 0 ? random() % (width + 1) : std::min(width, kLengths[random() % 9]);
    const size_t blanks = random() % 4 == 0 ? std::min<size_t>(random() % 50, length) : 0;
    std::string made(length - blanks, static_cast<char>('a' + random() % 26));
    if (!made.empty()) made.back() = 'z';
    return made + std::string(blanks, ' ');
  };
  const auto padded = [](std::string made, size_t width) { return made.resize(width, ' '), made; };
  std::vector<Row> model;
  std::optional<GatheredWrites> gathered;
  for (int step = 0; step < 6000; ++step) {
    const TemporaryScope temporaries;
    const auto dice = random() % 100;
    if (dice < 8 || model.empty()) {
      call("dbappend");
      model.push_back({std::string(kWide, ' '), std::string(kNarrow, ' ')});
    } else if (dice < 14) {
      call("dbgoto", random() % model.size() + 1);
    } else if (dice < 16) {
      gathered ? gathered.reset() : void(gathered.emplace(state()));
    } else if (dice < 17) {
      gathered.reset();
      close();
      ASSERT_TRUE(use("w"));
      call("dbgoto", random() % model.size() + 1);
    } else if (dice < 45) {
      const std::string made = text(kWide);
      call("fieldput", 1, made);
      model[state().recno - 1].c = padded(made, kWide);
    } else if (dice < 55) {
      const std::string made = text(kNarrow);
      call("fieldput", 3, made);
      model[state().recno - 1].d = padded(made, kNarrow);
    } else if (dice < 60) {
      call("fieldput", 2, model[state().recno - 1].n = step % 99999);
    } else if (dice < 64) {
      const bool deleting = random() % 2 == 0;
      deleting ? call("dbdelete") : call("dbrecall");
      model[state().recno - 1].deleted = deleting;
    } else if (call("dbskip", random() % 3 == 0 ? -1 : 1); state().eof || state().bof) {
      call("dbgotop");
    }
    const Row& row = model[state().recno - 1];
    ASSERT_EQ(call("fieldget", 1).string(), row.c) << step;
    ASSERT_EQ(call("fieldget", 3).string(), row.d) << step;
    ASSERT_EQ(call("fieldget", 2).integer(), row.n) << step;
    ASSERT_EQ(call("deleted").is_true(), row.deleted) << step;
  }
  gathered.reset();
  close();
  const std::string file = read_file("w.dbf");
  const size_t header = 32 * 4 + 1;
  ASSERT_GT(model.size(), 300U);
  ASSERT_EQ(file.size(), header + model.size() * kRecord);
  for (size_t i = 0; i < model.size(); ++i) {
    const std::string_view record = std::string_view(file).substr(header + i * kRecord, kRecord);
    ASSERT_EQ(record[0], model[i].deleted ? '*' : ' ') << i;
    ASSERT_EQ(record.substr(1, kWide), model[i].c) << i;
    ASSERT_EQ(record.substr(1 + kWide + 5), model[i].d) << i;
  }
}

}  // namespace
}  // namespace dv::test
