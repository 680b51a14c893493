#include <deque>
#include <set>

#include "core/global_settings.h"
#include "db/engine/lock/internal_lock.h"
#include "db/engine/lock/lock_map.h"
#include "db/engine/lock/primitives.h"
#include "db/engine/support/table_test.h"
#include "db/engine/table/record_store.h"
#include "platform/system.h"

namespace dv::test {
namespace {

using platform::LockKind;
using ::testing::Contains;

// In both lock schemes.
class Sharing : public TableTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    settings.lock_mode = GetParam();
    lock_settings.iModeTestMs = 0;
    make("t", R"({{"n","N",6,0}, {"m","M",10,0}, {"v","V",10,0}})", "{{1}, {2}}");
  }

  static void give_up_waiting_soon() {
    settings.lock_wait_seconds = 0;
    lock_settings.dPollSec = 0;
    variable("_aglobsetting")[gset::lock_retry_ms] = 100;
    lock_settings.iDeadlockRetrySec = -1;
  }

  // Runs `work` in four processes at once.
  static void in_parallel(const std::function<bool(int)>& work) {
    std::deque<Child> children;
    for (int id = 0; id < 4; ++id)
      children.emplace_back([&, id] { return use("t", Use::shared) && work(id) && close() ? 0 : 1; });
    for (Child& child : children) EXPECT_EQ(child.wait().exit_code, 0);
  }
};

// Holds the table open in another process, after doing something to it.
class Holder {
 public:
  explicit Holder(const std::function<bool()>& prepare)
      : child_([&] {
          if (!prepare()) return 1;
          ready_.notify();
          leave_.wait();
          return call("dbcloseall").is_true() ? 0 : 1;
        }) {
    EXPECT_TRUE(ready_.wait(5000));
  }

  void tell_to_leave() { leave_.notify(); }
  void leave() {
    tell_to_leave();
    EXPECT_EQ(child_.wait().exit_code, 0);
  }
  void kill() { child_.kill(); }

 private:
  Event ready_, leave_;
  Child child_;
};

TEST_P(Sharing, FourProcessesAppendRecordsWithMemos) {
  const auto memo_of = [](int n) { return std::string(n % 700, static_cast<char>('a' + n % 26)) + std::to_string(n); };
  in_parallel([&](int id) {
    for (int n = 1000 * (id + 1); n < 1000 * (id + 1) + 500; ++n) {
      const TemporaryScope temporaries;
      if (!call("dbappend").is_true()) return false;
      call("fieldput", 1, n);
      call("fieldput", 2, memo_of(n));
      call("fieldput", 3, memo_of(n + 1));
    }
    return errors.entries.empty();
  });

  ASSERT_TRUE(use("t"));
  std::set<int> seen;
  for (call("dbgoto", 3); !state().eof; call("dbskip")) {
    const int n = call("fieldget", 1).integer();
    seen.insert(n);
    ASSERT_EQ(call("fieldget", 2).string(), memo_of(n));
    ASSERT_EQ(call("fieldget", 3).string(), memo_of(n + 1));
  }
  EXPECT_EQ(seen.size(), 2000U);
  EXPECT_EQ(state().lastrec, 2002U);
}

TEST_P(Sharing, RecordAndFileLocksLoseNoUpdate) {
  in_parallel([](int id) {
    for (int i = 0; i < 40; ++i) {
      while (!send(driver(), id % 2 ? Name("flock") : Name("rlock")).is_true()) platform::sleep_ms(1);
      call("fieldput", 1, call("fieldget", 1).integer() + 1);
      send(driver(), "unlock");
    }
    return true;
  });
  EXPECT_EQ(rows_of("t"), R"({161, "", ""}{2, "", ""})");
}

TEST_P(Sharing, AnExclusiveUserKeepsOthersOutUntilItDies) {
  Holder holder([] {
    const bool open = use("t") && ask("usersdbf") == "1" && !rows().empty() && !read_file("t.dbf").empty();
    return open && ask("pack") == ".T." && ask("usersdbf") == "1";
  });
  for (const Use how : {Use::exclusive, Use::shared, Use::reader}) EXPECT_FALSE(use("t", how));
  EXPECT_EQ(show(send(call("dbfidxnew"), "createdb", "t", exp_eval(R"({{"x","C",1,0}})"))), ".F.");
  EXPECT_THAT(errors.take(), ElementsAre(322));
  holder.kill();
  ASSERT_TRUE(use("t"));
  EXPECT_EQ(state().lastrec, 2U);
}

TEST_P(Sharing, SharedUsersAreCountedAndKeepAnExclusiveOneOut) {
  Holder writer([] { return use("t", Use::shared) && ask("usersdbf") == "1"; });
  Holder reader([] { return use("t", Use::reader) && ask("usersdbf") == "2"; });
  ASSERT_TRUE(use("t", Use::shared));
  EXPECT_EQ(ask("usersdbf"), "3");
  close();
  writer.leave();
  EXPECT_FALSE(use("t"));
  reader.leave();
  EXPECT_TRUE(use("t"));
}

TEST_P(Sharing, ATableIsCountedByNameWithoutHoldingItOpen) {
  Holder writer([] { return use("t", Use::shared); });
  ASSERT_TRUE(use("t", Use::shared));
  const int descriptors = open_descriptor_count();
  EXPECT_EQ(run("{USERSDBF('t'), USERSDBF('t', .T.), USERSDBF('t.dbf')}"), "{1, 2, 1}");
  EXPECT_EQ(open_descriptor_count(), descriptors);
  close();
  writer.leave();
  const int closed = open_descriptor_count();
  EXPECT_EQ(run("{USERSDBF('t'), USERSDBF('t', .T.), USERSDBF('nosuch')}"), "{0, 0, -1}");
  EXPECT_THAT(errors.take(), ElementsAre(101));
  EXPECT_EQ(open_descriptor_count(), closed);
}

TEST_P(Sharing, OthersFindTheLocksAtTheAgreedBytes) {
  Holder holder([] { return use("t", Use::shared) && ask("rlock", 2) == ".T."; });
  const auto file = platform::File::open("t.dbf");
  const auto lock_at = [&](int64_t position) {
    const auto found = *platform::conflicting_lock(*file, one_byte(position), LockKind::exclusive);
    return !found ? '-' : found->kind == LockKind::exclusive ? 'W' : 'R';
  };
  std::string found;
  for (const int64_t position : {129 + 26, 129 + 27, 0x7FFFF7CC, 0x7FFFF7CD, 0x7FFFF7D0, 0x7FFFF7EC, 0x7FFFF7F4,
                                 0x7FFFFBF4, 0x7FFFFBF6, 0x7FFFFBFC}) {
    found += lock_at(position);
  }
  EXPECT_EQ(found, GetParam() == 0 ? "-W-------R" : "--W--RW-RR");

  settings.lock_mode = 2 - GetParam();
  EXPECT_FALSE(use("t", Use::shared));
  settings.lock_mode = 1;
  for (const Use how : {Use::reader, Use::shared}) {
    ASSERT_TRUE(use("t", how));
    EXPECT_EQ(state().iLockMode, GetParam());
  }
  EXPECT_EQ(run("{RLOCK(2), FLOCK(), RLOCK(1)}"), "{.F., .F., .T.}");
}

TEST_P(Sharing, TheLockListingOfARefusalTakesTheFileNameAsItStands) {
  Holder holder([] { return use("t", Use::shared); });
  write_script("bin/lslk", R"(echo "$#:$1" > listed)");
  const std::string path = platform::get_env("PATH").value_or("");
  platform::set_env("PATH", folder.path() + "/bin:" + path);
  platform::set_env("LSLKFILE", "t.dbf'; touch escaped; '");
  const ScopedValue traced(DvDebugMask, kTraceAreas.first);
  settings.lock_mode = 2 - GetParam();
  EXPECT_FALSE(use("t", Use::shared));
  platform::set_env("PATH", path);
  platform::unset_env("LSLKFILE");
  EXPECT_EQ(read_file("listed"), "1:t.dbf'; touch escaped; '\n");
  EXPECT_FALSE(file_exists("escaped"));
}

TEST_P(Sharing, AFileLockDoesNotHideTheSchemeInUse) {
  Holder holder([] { return use("t", Use::shared) && ask("flock") == ".T." && ask("usersdbf") == "1"; });
  settings.lock_mode = 1;
  ASSERT_TRUE(use("t", Use::shared));
  EXPECT_EQ(state().iLockMode, GetParam());
  const size_t held = platform::held_locks(state().dbf.handle()).size();
  EXPECT_EQ(run("{RLOCK(), DBAPPEND(), USERSDBF()}"), "{.F., .F., 2}");
  EXPECT_EQ(platform::held_locks(state().dbf.handle()).size(), held);
}

TEST_P(Sharing, AnAutomaticLockWaitsAndKeepsTheOtherChange) {
  Holder holder([] { return use("t", Use::shared) && ask("rlock") == ".T." && ask("fieldput", 2, "theirs") != "NIL"; });
  ASSERT_TRUE(use("t", Use::shared));
  EXPECT_EQ(run("m"), R"("")");
  // The holder leaves only when the first attempt has failed.
  const auto on_attempt = [](Block& b) -> Value {
    if (b.param(1).text() == "RLOCK") static_cast<Holder*>(b.captured(0)->payload.pointer)->tell_to_leave();
    return {};
  };
  ask("blockdone", make_block(on_attempt, make_pointer(&holder)));
  EXPECT_EQ(ask("fieldput", 1, 77), "77");
  EXPECT_EQ(run("DBOBJECT():rlocklist"), "{}");
  EXPECT_EQ(rows_of("t"), R"({77, "theirs", ""}{2, "", ""})");
}

TEST_P(Sharing, TheBlankBehindTheLastRecordIsNotTakenForOneThatAnotherProcessAppends) {
  ASSERT_TRUE(use("t", Use::shared));
  EXPECT_EQ(run("{DBGOTO(3), EOF(), n}"), "{.T., .T., 0}");
  const auto append = [] { return use("t", Use::shared) && run("{DBAPPEND(), FIELDPUT(1, 3)}[2]") == "3" && close(); };
  ASSERT_EQ(run_in_child([&] { return append() ? 0 : 1; }).exit_code, 0);
  EXPECT_EQ(run("{DBGOBOTTOM(), RECNO(), EOF(), n}"), "{.T., 3, .F., 3}");
}

TEST_P(Sharing, TwoAreasOfOneProcessAreTwoUsers) {
  ASSERT_TRUE(use("t", Use::shared));
  const Held first(driver());
  EXPECT_FALSE(use("t"));
  ASSERT_TRUE(use("t", Use::shared));
  ask("goto", 2);
  EXPECT_EQ(run("n"), "2");
  ask("skip");

  send(first, "goto", 2);
  send(first, "fieldput", 1, 22);
  send(first, "append");
  send(first, "fieldput", 1, 3);
  EXPECT_EQ(ask("flock"), ".F.");
  send(first, "unlock");
  EXPECT_EQ(run("{LASTREC(), EOF(), RECNO(), n, DBGOTO(3), n}[6]"), "3");

  send(first, "fieldput", 1, 33);
  EXPECT_EQ(run("{(o := DBOBJECT()):rlockverify(), o:rlocklist, o:refresh(), o:rlockverify()}"), "{.F., {}, .T., .T.}");

  // One area is inside its internal lock while the other reads and writes, as in a relation or a filter.
  give_up_waiting_soon();
  const ReadLock outer(table_of(first), "test");
  fill("{{4}}");
  EXPECT_EQ(rows(), R"({1, "", ""}{22, "", ""}{33, "", ""}{4, "", ""})");
}

TEST_P(Sharing, NothingIsWrittenWithoutTheInternalLocks) {
  ASSERT_TRUE(use("t", Use::shared));
  ask("rlock");
  ask("fieldput", 1, 9);
  give_up_waiting_soon();
  const std::string before = read_file("t.dbf") + read_file("t.dbt");
  {
    const auto table = platform::File::open("t.dbf", {platform::Access::read_write});
    const auto memos = platform::File::open("t.dbt", {platform::Access::read_write});
    ASSERT_TRUE(try_lock(*table, GetParam() == 0 ? kOldHeaderLock : one_byte(ulHdrLockPos), LockType::write));
    ASSERT_TRUE(try_lock(*memos, GetParam() == 0 ? kOldMemoLock : one_byte(ulDbtLockPos), LockType::write));
    EXPECT_EQ(run("{DBAPPEND(), DBCOMMIT(), FIELDPUT(2, 'text')}"), "{.F., .F., NIL}");
    EXPECT_THAT(errors.take(), ElementsAre(347, 347, 347));
    EXPECT_EQ(read_file("t.dbf") + read_file("t.dbt"), before);
  }
  EXPECT_EQ(ask("commit"), ".T.");
  EXPECT_EQ(rows_of("t"), R"({9, "", ""}{2, "", ""})");
}

TEST_P(Sharing, TheSecurityLevelChoosesTheInternalLocks) {
  ASSERT_TRUE(use("t", Use::shared));
  give_up_waiting_soon();
  const auto other = platform::File::open("t.dbf", {platform::Access::read_write});
  ASSERT_TRUE(try_lock(*other, GetParam() == 0 ? kOldHeaderLock : one_byte(ulHdrLockPos), LockType::write));
  call("dv_set", "multiusersecur", 2);
  EXPECT_EQ(run("{DBGOTO(2), FIELDGET(1), DBAPPEND()}"), "{.T., 2, .F.}");
  EXPECT_THAT(errors.take(), ElementsAre(347));
  call("dv_set", "multiusersecur", 0);
  EXPECT_EQ(run("DBAPPEND()"), ".T.");
  EXPECT_TRUE(close());
  errors.take();  // the warning about the level
}

// A skip from the record in the buffer to one that exists reads nothing, and needs no lock; any other still waits.
TEST_P(Sharing, ASkipTakesTheInternalLockOnlyWhenItReads) {
  ASSERT_TRUE(use("t", Use::shared));
  EXPECT_EQ(run("{DBGOTO(1), FIELDGET(1)}[2]"), "1");
  give_up_waiting_soon();
  const auto other = platform::File::open("t.dbf", {platform::Access::read_write});
  ASSERT_TRUE(try_lock(*other, GetParam() == 0 ? kOldHeaderLock : one_byte(ulHdrLockPos), LockType::write));
  EXPECT_EQ(run("{DBSKIP(), RECNO()}[2]"), "2");
  EXPECT_THAT(errors.take(), IsEmpty());
  EXPECT_EQ(run("{DBSKIP(-1), RECNO()}[2]"), "1");  // the buffer holds another record now
  EXPECT_THAT(errors.take(), Contains(347));
  EXPECT_EQ(run("{DBSKIP(), DBSKIP(), EOF()}[3]"), ".T.");  // past the last it reads the header
  EXPECT_THAT(errors.take(), Contains(347));
}

// The lock for a reader that can do without it: taken at once when free, else neither waited for nor reported.
TEST_P(Sharing, AReadLockIfFreeGivesUpAtOnceAndQuietly) {
  ASSERT_TRUE(use("t", Use::shared));
  DbfIdxState& table = state();
  const platform::ByteRange header = GetParam() == 0 ? kOldHeaderLock : one_byte(ulHdrLockPos);
  const auto other = platform::File::open("t.dbf", {platform::Access::read_write});
  {
    const ReadLockIfFree lock(table, "test");
    EXPECT_TRUE(lock);
    EXPECT_FALSE(try_lock(*other, header, LockType::write));
    const ReadLock inner(table, "test");
    EXPECT_EQ(table.iReadLocks + table.iWriteLocks, 2);
  }
  EXPECT_EQ(table.iReadLocks + table.iWriteLocks, 0);
  ASSERT_TRUE(try_lock(*other, header, LockType::write));
  const int error_before = lock_settings.iLockErrno;
  const Stopwatch waiting;
  {
    const ReadLockIfFree lock(table, "test");
    EXPECT_FALSE(lock);
    EXPECT_EQ(table.iReadLocks + table.iWriteLocks, 0);
  }
  EXPECT_LT(waiting.seconds(), 0.5);
  EXPECT_THAT(errors.take(), IsEmpty());
  EXPECT_EQ(lock_settings.iLockErrno, error_before);
}

// A shared table reads ahead only while its lock keeps writers out: what it read then is forgotten with the scope, and
// a record that another process changes afterwards is read as it is then.
TEST_P(Sharing, ASteadyReadingReadsAheadOnlyWhileItLasts) {
  make("s", R"({{"c","C",1,0}})", R"({{"a"}, {"b"}, {"c"}})");
  ASSERT_TRUE(use("s", Use::shared));
  DbfIdxState& table = state();
  std::string record(table.usRecSize, ' ');
  const auto read = [&](uint32_t n) {
    const ReadLock lock(table, "test");
    EXPECT_TRUE(read_record(table, n, record.data(), "test"));
    return record;
  };
  {
    const ReadLock lock(table, "test");
    const SteadyReading steady(table, static_cast<bool>(lock));
    for (const uint32_t n : {1, 2}) EXPECT_TRUE(read_record(table, n, record.data(), "test"));
    EXPECT_TRUE(table.window.holds(3));
  }
  EXPECT_FALSE(table.window.holds(3));
  patch("s.dbf", table.usHdrLen + 2 * table.usRecSize, " x");
  EXPECT_EQ(read(2), " b");
  EXPECT_EQ(read(3), " x");
  EXPECT_FALSE(table.window.holds(3));
}

TEST_P(Sharing, TheLockOfAReadingAreaServesAWriterOnlyWhileNobodyElseHasOne) {
  ASSERT_TRUE(use("t", Use::reader));
  const ReadLock outer(state(), "test");
  ASSERT_TRUE(use("t", Use::shared));
  give_up_waiting_soon();
  {
    const auto other = platform::File::open("t.dbf");
    ASSERT_TRUE(try_lock(*other, GetParam() == 0 ? kOldHeaderLock : one_byte(ulHdrLockPos), LockType::read));
    EXPECT_EQ(ask("append"), ".F.");
    EXPECT_THAT(errors.take(), ElementsAre(347));
  }
  EXPECT_EQ(ask("append"), ".T.");
}

TEST_P(Sharing, AReaderThatGotInAsAWriterCountsAWriteLock) {
  if (GetParam() != 0) GTEST_SKIP() << "only the old scheme lets a reader compete as a writer";
  ASSERT_TRUE(use("t", Use::shared));
  give_up_waiting_soon();
  switches[Switch::lock40comp] = 1;  // whose writers take other bytes
  const auto other = platform::File::open("t.dbf", {platform::Access::read_write});
  ASSERT_TRUE(try_lock(*other, kOldHeaderLock, LockType::write));
  DbfIdxState& table = state();
  ASSERT_TRUE(local_rdlock(table, "test"));
  EXPECT_EQ(std::pair(table.iReadLocks, table.iWriteLocks), std::pair(0, 1));
  local_rwulock(table, "test");
}

TEST_P(Sharing, AWriterOfTheNewSchemeTriesFiftyTimesAtOnceBeforeItPauses) {
  if (GetParam() == 0) GTEST_SKIP() << "the old scheme polls and pauses in turn";
  const Outcome outcome = run_in_child([] {
    if (!use("t", Use::shared)) return 1;
    const auto other = platform::File::open("t.dbf", {platform::Access::read_write});
    if (!other || !try_lock(*other, one_byte(ulHdrLockPos), LockType::write)) return 2;
    settings.lock_wait_seconds = 0.2;
    lock_settings.vgsRetryUseWait = 0;  // each attempt fails at once
    DvDebugMask = kTraceAreas.first;
    const bool locked = local_wrlock(state(), "test");
    local_rwulock(state(), "test");
    return locked ? 3 : 0;
  });
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_THAT(outcome.err, testing::ContainsRegex("ret=-1 total wait=0\\.[0-9]+sec, 50\\*polling, [1-9]\\*waiting"));
}

TEST_P(Sharing, TheCompatiblePlacementExcludesToo) {
  switches[Switch::lock40comp] = 1;
  Holder holder([] { return use("t", Use::shared); });
  EXPECT_FALSE(use("t"));
  EXPECT_EQ(rows_of("t"), R"({1, "", ""}{2, "", ""})");
  holder.leave();
  EXPECT_TRUE(use("t"));
}

INSTANTIATE_TEST_SUITE_P(LockMode, Sharing, ::testing::Values(0, 2));

}  // namespace
}  // namespace dv::test
