// Damaged, stale and unwritable indexes give numbered errors.
#include "core/bytes.h"
#include "db/engine/index/support/index_test.h"
#include "platform/fault_injection.h"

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
    EXPECT_EQ(errors.take(), std::vector{412}) << &bytes - damaged;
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

TEST_F(IndexDamage, AnIndexThatMissedAChangeIsSuspect) {
  run("DBUSEAREA(.F., NIL, 't'), DBGOTO(2), FIELDPUT(1, 'other'), ORDLISTADD('x')");
  EXPECT_EQ(run("INDEXCHECK()"), "1");
  run("DBGOTO(2), DBSKIP()");
  EXPECT_EQ(errors.take(), (std::vector{902, 331}));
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

TEST_F(IndexDamage, AFileLongerThanItsHeaderSaysIsSuspect) {
  ASSERT_TRUE(open_with(index + std::string(kPage, '\0')));
  run("DBGOTOP()");
  EXPECT_EQ(errors.last().description, "index may be corrupted in area T");
  errors.take();
}

TEST_F(IndexDamage, AFilterMayCloseTheTableUnderTheOrder) {
  ASSERT_TRUE(open_with(index));
  run("DBOBJECT():orderinfo(5003, 1, NIL, {|| DBCLOSEAREA(), .F.})");
  EXPECT_EQ(run("DBSKIP(2), USED()"), ".F.");
}

}  // namespace
}  // namespace dv::test
