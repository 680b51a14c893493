// Damaged, stale and unwritable indexes give numbered errors.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "core/bytes.h"
#include "db/engine/index/support/index_test.h"
#include "platform/fault_injection.h"
#include "support/child.h"

namespace dv::test {
namespace {

constexpr size_t kPage = 1024;

class IndexDamage : public IndexTest {
 protected:
  void SetUp() override {
    create_table(30);
    ASSERT_TRUE(build(order));
    call("dbcloseall");
    table = read_file("t.dbf");
    index = read_file("x.idx");
  }

  std::string with_word(size_t offset, uint32_t word) const {
    std::string bytes = index;
    store_le(&bytes[offset], word);
    return bytes;
  }

  bool open_with(const std::string& bytes, bool shared = false) {
    call("dbcloseall");
    write_file("t.dbf", table);
    write_file("x.idx", bytes);
    return use(shared) && call("ordlistadd", "x").is_true();
  }

  const Order order{"x", kLongKey};
  std::string table, index;
};

TEST_F(IndexDamage, AHeaderThatCannotBeIsRefused) {
  const auto with_text = [&](size_t offset, const std::string& text) {
    return std::string(index).replace(offset, text.size(), text);
  };
  const std::string damaged[] = {
      with_text(0, "Q"),
      with_text(0, "S"),
      with_text(4, "Z"),
      with_text(3, "\7"),
      with_text(5, "\x7F"),
      with_text(9, "\2"),
      with_word(24, 5),
      with_word(24, 0),
      with_word(12, 1000),
      with_word(28, 0),
      with_text(82, std::string(430, 'n')),
      with_text(538, std::string(200, 'n')),
  };
  for (const std::string& bytes : damaged) {
    EXPECT_FALSE(open_with(bytes));
    EXPECT_EQ(errors.take(), std::vector{340}) << &bytes - damaged;
  }
  EXPECT_FALSE(open_with(index.substr(0, kPage - 1)));
  EXPECT_EQ(errors.take(), std::vector{103});
}

TEST_F(IndexDamage, ABadPageStopsTheOrderUntilItIsRebuilt) {
  const size_t last_leaf = index.size() - kPage;
  const std::string damaged[] = {
      with_word(16, 999),      with_word(kPage, 4),     with_word(kPage + 4, 1),     with_word(kPage + 8, 999),
      with_word(kPage + 8, 0), with_word(last_leaf, 0), with_word(last_leaf + 4, 1), with_word(last_leaf + 20, 0),
  };
  for (const std::string& bytes : damaged) {
    ASSERT_TRUE(open_with(bytes));
    walk(true);
    EXPECT_THAT(errors.last().description, testing::AllOf(testing::HasSubstr("x.idx"), testing::HasSubstr("REINDEX")));
    EXPECT_EQ(errors.take(), std::vector{331}) << &bytes - damaged;
    EXPECT_EQ(run("{INDEXORD(), DBREINDEX()}"), "{0, .T.}");
    verify(order);
  }
}

TEST_F(IndexDamage, NoDamageCrashesOrLoops) {
  for (int round = 0; round < 150; ++round) {
    const TemporaryScope temporaries;
    const size_t page = pick(static_cast<int>(index.size() / kPage));
    if (!open_with(with_word(page * kPage + 4 * pick(9), pick(20)), round % 2 == 1)) continue;
    walk(true);
    walk(false);
    for (int i = 0; i < 3; ++i) append_random();
    run("DBGOTO(7), FIELDPUT(1, 'zz'), DBSKIP(-1)");
  }
  call("dbcloseall");
  errors.take();
}

TEST_F(IndexDamage, AnIndexThatMissedRecordsIsReportedAtItsFirstUse) {
  run("DBUSEAREA(.F., NIL, 't'), DBAPPEND(), ORDLISTADD('x')");
  EXPECT_EQ(run("INDEXCHECK()"), "2");
  EXPECT_TRUE(errors.entries.empty());
  run("DBGOTOP()");
  EXPECT_EQ(errors.take(), std::vector{331});
  EXPECT_EQ(run("{INDEXCOUNT(), ORDLISTADD('x'), DBREINDEX()}"), "{0, .T., .T.}");
  verify(order);
}

// INDEXCHECK() goes by the counters, which only tell that the order may not be in step; its first use reads it through.
TEST_F(IndexDamage, AnIndexThatMissedAChangeIsSuspectAndAsksForARebuild) {
  run("DBUSEAREA(.F., NIL, 't'), DBGOTO(2), FIELDPUT(1, 'other'), ORDLISTADD('x')");
  EXPECT_EQ(run("INDEXCHECK()"), "1");
  run("DBGOTO(2), DBSKIP()");
  EXPECT_EQ(errors.take(), std::vector{331});
}

// A PACK without the index, then appends until the counts agree: the first use finds the order out of step, and no
// seek lands on a record that has another key.
TEST_F(IndexDamage, AnIndexWhoseTableWasPackedWithoutItAsksForARebuild) {
  ASSERT_TRUE(use(false));
  run("DBGOTO(3), DBDELETE(), DBGOTO(7), DBDELETE(), __DBPACK()");
  run("DBAPPEND(), FIELDPUT(1, 'new1'), DBAPPEND(), FIELDPUT(1, 'new2'), DBCLOSEALL()");
  ASSERT_TRUE(use(false) && call("ordlistadd", "x").is_true());
  EXPECT_EQ(run("{LASTREC(), INDEXCHECK()}"), "{30, 1}");
  EXPECT_EQ(run("DBSEEK(PADR('new1', 200)), INDEXORD()"), "0");
  EXPECT_EQ(errors.take(), std::vector{331});
  EXPECT_EQ(run("DBREINDEX(), DBSEEK(PADR('new1', 200)), RECNO()"), "29");
  verify(order);
}

// As a ZAP that was killed after the table was emptied leaves it: the first use of the order says so, seek or move.
TEST_F(IndexDamage, AnIndexOfRecordsThatAreGoneAsksForARebuildAtItsFirstUse) {
  ASSERT_TRUE(use(false));
  send(driver(), "zap");
  call("dbcloseall");
  table = read_file("t.dbf");
  for (const char* first_use : {"DBSEEK('k')", "DBGOTOP()", "DBGOBOTTOM()"}) {
    SCOPED_TRACE(first_use);
    ASSERT_TRUE(open_with(index));
    EXPECT_TRUE(errors.entries.empty());
    EXPECT_EQ(run(std::string(first_use) + ", INDEXORD()"), "0");
    EXPECT_THAT(errors.last().description, testing::HasSubstr("REINDEX required"));
    EXPECT_EQ(errors.take(), std::vector{331});
  }
  EXPECT_EQ(run("{DBREINDEX(), INDEXORD(), LASTREC()}"), "{.T., 1, 0}");
  append_random();
  verify(order);
}

// A change that stopped half-way marks the file by its size; the disk may have taken pages off its end as well. The
// next open asks for a rebuild rather than reading the tree.
TEST_F(IndexDamage, AnIndexThatAChangeLeftHalfMadeAsksForARebuild) {
  for (const size_t size : {index.size() + 1, index.size() - kPage + 1, 4 * kPage + 1}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(open_with((index + '\0').substr(0, size)));
    EXPECT_TRUE(errors.entries.empty());
    EXPECT_EQ(run("INDEXCHECK()"), "2");
    run("DBGOTOP()");
    EXPECT_EQ(errors.take(), std::vector{331});
    EXPECT_EQ(run("DBREINDEX()"), ".T.");
    verify(order);
  }
}

// The pages hold keys of the kind and length that the key expression gives; a header that tells of others is refused.
TEST_F(IndexDamage, AHeaderWhoseKeysDoNotFitTheExpressionIsRefused) {
  ASSERT_TRUE(use(false));
  ASSERT_TRUE(build({"y", "n"}));
  call("dbcloseall");
  const std::string numbers = read_file("y.idx");
  const struct {
    const std::string* file;
    size_t offset;
    const char* bytes;
  } kChanges[] = {
      {&index, 4, "L"},    {&index, 4, "N"},   {&index, 4, "D"},   {&index, 2, "\1"},
      {&index, 2, "\xC7"}, {&numbers, 4, "L"}, {&numbers, 4, "D"},
  };
  for (const auto& [file, offset, bytes] : kChanges) {
    const std::string name = file == &index ? "x" : "y";
    SCOPED_TRACE(testing::Message() << name << " at " << offset);
    std::string changed = *file;
    changed.replace(offset, 1, bytes, 1);
    write_file(name + ".idx", changed);
    EXPECT_TRUE(use(false));
    EXPECT_FALSE(call("ordlistadd", name).is_true());
    EXPECT_THAT(errors.last().description, testing::HasSubstr("doesn't match"));
    EXPECT_EQ(errors.take(), std::vector{340});
    call("dbcloseall");
    write_file(name + ".idx", *file);
  }
}

// A key that is a field has the field's width on the blank record past the end as well.
TEST_F(IndexDamage, AFieldKeyOfAnotherLengthIsRefusedPastTheLastRecordToo) {
  ASSERT_TRUE(use(false));
  ASSERT_TRUE(build({"z", "name"}));
  call("dbcloseall");
  std::string changed = read_file("z.idx");
  changed[2] = '\1';
  write_file("z.idx", changed);
  EXPECT_TRUE(use(false));
  call("dbgoto", call("lastrec").integer() + 1);
  ASSERT_TRUE(call("eof").is_true());
  EXPECT_FALSE(call("ordlistadd", "z").is_true());
  EXPECT_THAT(errors.last().description, testing::HasSubstr("current key length (10) doesn't match"));
  EXPECT_EQ(errors.take(), std::vector{340});
}

// Pages written into a FIFO would wait for a reader, and make no index.
TEST_F(IndexDamage, AnIndexIsNotBuiltIntoAFifo) {
  ASSERT_EQ(::mkfifo("f.idx", 0600), 0);
  ASSERT_TRUE(use(false));
  const Outcome outcome = run_in_child(
      [&] {
        const std::string built = run("DBCREATEINDEX('f', 'name')");
        std::printf("%s %d %s", built.c_str(), static_cast<int>(errors.last().number),
                    errors.last().description.c_str());
        return 0;
      },
      {.timeout_ms = 5'000});
  EXPECT_FALSE(outcome.timed_out);
  EXPECT_THAT(outcome.out, testing::AllOf(testing::StartsWith(".F. 103 "), testing::HasSubstr("f.idx"),
                                          testing::HasSubstr("Not a regular file")));
}

TEST_F(IndexDamage, AFailedWriteIsReportedAndRemembered) {
  for (int nth = 1;; ++nth) {
    ASSERT_TRUE(open_with(index));
    run("DBAPPEND()");
    {
      const platform::FaultInjection fault({.operations = platform::kWrites, .nth = nth});
      run("DBSEEK('k')");
      if (!fault.struck()) break;
    }
    EXPECT_EQ(errors.take(), std::vector{104});
    ASSERT_TRUE(use(false));
    // -1 when the open has already run into the damage.
    EXPECT_NE(run("ORDLISTADD('x'), INDEXCHECK()"), "0");
    errors.take();
  }
  verify(order);
}

// Whichever write of a key change fails, the change is reported, and the index is not used again as if it were whole:
// either the first use after the next open asks for a rebuild (or meets a bad page), or the index has all that the
// table has.
TEST_F(IndexDamage, AKeyChangeThatMissesAWriteIsNeverTakenForWhole) {
  using enum platform::FaultEffect;
  for (const auto effect : {fail, fail_rest, tear}) {
    for (const bool shared : {false, true}) {
      for (int nth = 1;; ++nth) {
        SCOPED_TRACE(testing::Message() << "effect " << static_cast<int>(effect) << ", shared " << shared << ", write "
                                        << nth);
        ASSERT_TRUE(open_with(index, shared));
        run("DBGOTO(5), RLOCK(), FIELDPUT(1, 'zz')");
        bool struck = false;
        {
          const platform::FaultInjection fault({.operations = platform::kWrites, .nth = nth, .effect = effect});
          const bool closed = send(driver(), "close").is_true();
          struck = fault.struck();
          EXPECT_EQ(closed, !struck);
        }
        const std::vector<int> reported = errors.take();
        EXPECT_EQ(!reported.empty(), struck);
        EXPECT_TRUE(std::ranges::all_of(reported, [](int number) { return number == 104; }));

        ASSERT_TRUE(use(false) && call("ordlistadd", "x").is_true());
        run("DBGOTOP()");
        const std::vector<int> first_use = errors.take();
        if (first_use == std::vector{331}) {
          EXPECT_EQ(run("{INDEXORD(), DBREINDEX()}"), "{0, .T.}");
        } else if (!first_use.empty()) {
          // It has missed no more than the table's write counter, which the next write brings it.
          EXPECT_EQ(first_use, std::vector{902});
          run("DBGOTO(5), FIELDPUT(1, 'zz')");
        }
        verify(order);
        if (!struck) break;
      }
    }
  }
}

// The mark that the disk refuses at once is made when the index is closed.
TEST_F(IndexDamage, AnIndexThatCouldNotBeMarkedIsMarkedAtItsClose) {
  ASSERT_TRUE(open_with(index, true));
  run("DBGOTO(5), RLOCK(), FIELDPUT(1, 'zz')");
  {
    const platform::FaultInjection fault(
        {.operations = platform::kWrites | platform::kTruncates, .nth = 2, .effect = platform::FaultEffect::fail_rest});
    run("DBSKIP()");
  }
  EXPECT_EQ(errors.take(), std::vector{104});
  EXPECT_EQ(read_file("x.idx").size() % kPage, 0U);
  call("dbcloseall");
  ASSERT_TRUE(use(false) && call("ordlistadd", "x").is_true());
  EXPECT_EQ(run("INDEXCHECK()"), "2");
  run("DBGOTOP()");
  EXPECT_EQ(errors.take(), std::vector{331});
}

// Another user of the index stops rather than grow the file over the mark.
TEST_F(IndexDamage, NobodyGrowsAnIndexOverItsMark) {
  ASSERT_TRUE(open_with(index, true));
  run("DBUSEAREA(.T., NIL, 't', 'other', .T.), ORDLISTADD('x'), DBSELECTAREA(1)");
  run("DBGOTO(5), RLOCK(), FIELDPUT(1, 'zz')");
  {
    const platform::FaultInjection fault({.operations = platform::kWrites, .nth = 2});
    run("DBSKIP()");
  }
  EXPECT_EQ(errors.take(), std::vector{104});
  run("DBSELECTAREA('other')");
  for (int i = 0; i < 30 && call("indexord").integer() == 1; ++i) append_random();
  EXPECT_EQ(errors.take(), std::vector{331});
  call("dbcloseall");
  EXPECT_EQ(read_file("x.idx").size() % kPage, 1U);
}

// Its tree is whole, and the next open only warns.
TEST_F(IndexDamage, AnIndexThatMissedOnlyTheWriteCounterIsNotMarked) {
  ASSERT_TRUE(open_with(index, true));
  run("DBGOTO(5), RLOCK(), FIELDPUT(1, 'zz'), DBSKIP()");
  {
    const platform::FaultInjection fault({.operations = platform::kWrites, .nth = 2});  // the table's header goes first
    EXPECT_EQ(run("DBCOMMIT()"), ".F.");
  }
  EXPECT_EQ(errors.take(), std::vector{104});
  call("dbcloseall");
  EXPECT_EQ(read_file("x.idx").size() % kPage, 0U);
  ASSERT_TRUE(use(false) && call("ordlistadd", "x").is_true());
  EXPECT_EQ(run("INDEXCHECK()"), "1");
  EXPECT_EQ(run("DBSEEK('zz'), RECNO()"), "5");
  EXPECT_EQ(errors.take(), std::vector{902});
}

// The record is stored and counted, and the orders are rebuilt before they are used. A count cannot tell that of an
// order with a condition.
TEST_F(IndexDamage, AnAppendWhoseKeyIsLostKeepsTheRecord) {
  const Order some{"some", kLongKey, "n > -1000"};
  ASSERT_TRUE(use(true) && build(some));
  call("dbcloseall");
  const std::string built = read_file("some.idx");
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(testing::Message() << "write " << nth);
    write_file("t.dbf", table);
    write_file("some.idx", built);
    ASSERT_TRUE(use(true) && call("ordlistadd", "some").is_true());
    bool struck = false;
    std::string appended;
    {
      const platform::FaultInjection fault({.operations = platform::kWrites, .nth = nth});
      appended = show(send(driver(), "append"));
      struck = fault.struck();
    }
    EXPECT_EQ(errors.take(), struck ? std::vector{104} : std::vector<int>{});
    EXPECT_EQ(run("LASTREC()"), appended == ".T." ? "31" : "30");
    call("dbcloseall");

    ASSERT_TRUE(use(false) && call("ordlistadd", "some").is_true());
    run("DBGOTOP()");
    const std::vector<int> first_use = errors.take();
    if (appended == ".T." && struck) {
      EXPECT_EQ(first_use, std::vector{331});
      EXPECT_EQ(run("{INDEXORD(), DBREINDEX()}"), "{0, .T.}");
    } else {
      EXPECT_EQ(first_use, std::vector<int>{});
    }
    verify(some);
    if (!struck) break;
  }
  call("dbcloseall");
}

TEST_F(IndexDamage, AFileLongerThanItsHeaderSaysIsSuspect) {
  ASSERT_TRUE(open_with(index + std::string(kPage, '\0')));
  run("DBGOTOP()");
  EXPECT_EQ(errors.last().description, "index may be corrupted in area T");
  errors.take();
}

// Pages behind those that the header counts were written by a change that did not finish, and may be in the tree.
TEST_F(IndexDamage, NobodyGrowsAnIndexOverPagesThatItsHeaderDoesNotCount) {
  const std::string unfinished(kPage, 'u');
  for (const bool shared : {false, true}) {
    ASSERT_TRUE(open_with(index + unfinished, shared));
    for (int i = 0; i < 30 && call("indexord").integer() == 1; ++i) append_random();
    EXPECT_EQ(errors.take(), (std::vector{902, 331})) << shared;
    call("dbcloseall");
    EXPECT_EQ(read_file("x.idx").substr(index.size(), kPage), unfinished) << shared;
  }
}

TEST_F(IndexDamage, AFilterMayCloseTheTableUnderTheOrder) {
  ASSERT_TRUE(open_with(index));
  run("DBOBJECT():orderinfo(5003, 1, NIL, {|| DBCLOSEAREA(), .F.})");
  EXPECT_EQ(run("DBSKIP(2), USED()"), ".F.");
}

}  // namespace
}  // namespace dv::test
