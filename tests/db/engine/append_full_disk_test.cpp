// APPEND FROM onto a disk that fills up: each record arrives whole, memo included, or not at all, and the message says
// which file could not be written, and why.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/text/text.h"
#include "db/engine/support/table_test.h"

namespace dv::test {
namespace {

using platform::FaultEffect;
using platform::FaultInjection;

constexpr int kRecords = 6;
constexpr size_t kMemo = 3000;

constexpr const char* kStructure = R"({{"name","C",5,0}, {"m","M",10,0}})";

class AppendOntoAFullDisk : public TableTest {
 protected:
  void SetUp() override {
    create("s", kStructure);
    for (int i = 1; i <= kRecords; ++i) fill(format(R"({{"r%d", "%s"}})", i, std::string(300 * i, 'a' + i).c_str()));
    close();
    make("t", kStructure, R"({{"r0", "kept"}})");
    ASSERT_TRUE(use("t"));
    ASSERT_TRUE(call("dbcreateindex", "x", "name").is_true());
    close();
  }

  // Every record of t is one of s whole, or the first, and its index agrees or asks for a rebuild.
  static void expect_whole(int nth) {
    ASSERT_TRUE(use("t") && call("ordlistadd", "x").is_true());
    const int count = call("lastrec").integer();
    for (int n = 2; n <= count; ++n) {
      call("dbgoto", n);
      const std::string name(trimmed(call("fieldget", 1).text()));
      const int i = name.size() == 2 ? name[1] - '0' : 0;
      EXPECT_EQ(name, format("r%d", n - 1)) << "write " << nth;
      EXPECT_EQ(call("fieldget", 2).string(), std::string(300 * i, 'a' + i)) << "write " << nth << " record " << n;
    }
    if (call("indexcheck").integer() == 0) {
      EXPECT_EQ(run("DBSEEK('r1'), RECNO()"), count >= 2 ? "2" : std::to_string(count + 1)) << "write " << nth;
    }
    close();
  }
};

// `fail` is a disk that has room for the record but not for its memo, `fail_rest` one that has room for nothing more,
// where not even a count in place can be written: a shared table needs that much to take a record back.
TEST_F(AppendOntoAFullDisk, EachRecordArrivesWholeOrNotAtAll) {
  const std::pair<Use, FaultEffect> cases[] = {
      {Use::exclusive, FaultEffect::fail}, {Use::exclusive, FaultEffect::fail_rest}, {Use::shared, FaultEffect::fail}};
  for (const auto& [how, effect] : cases) {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(testing::Message() << (how == Use::shared ? "shared" : "exclusive") << ", write " << nth);
      const std::string table = read_file("t.dbf"), memos = read_file("t.dbt"), index = read_file("x.idx");
      ASSERT_TRUE(use("t", how) && call("ordlistadd", "x").is_true());
      bool struck = false;
      {
        const FaultInjection fault({.operations = platform::kWrites, .nth = nth, .effect = effect});
        call("__dbapp", "s");
        call("dbclosearea");
        struck = fault.struck();
      }
      const std::vector<ErrorLog::Entry> reported = errors.entries;
      errors.take();
      if (struck) {
        ASSERT_FALSE(reported.empty());
        for (const ErrorLog::Entry& entry : reported) EXPECT_NE(entry.number, Err::not_locked) << entry.description;
        EXPECT_EQ(reported[0].number, Err::file_write) << reported[0].description;
        EXPECT_THAT(reported[0].description, ::testing::HasSubstr("No space left on device"));
        EXPECT_THAT(reported[0].description,
                    ::testing::AnyOf(::testing::HasSubstr("t.dbf"), ::testing::HasSubstr("t.dbt"),
                                     ::testing::HasSubstr("x.idx")));
      }
      expect_whole(nth);
      errors.take();
      write_file("t.dbf", table);
      write_file("t.dbt", memos);
      write_file("x.idx", index);
      if (!struck) break;
    }
  }
}

// A small file system that fills up, mounted for the test where the machine lets it.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::string& folder, size_t bytes) : folder_(folder) {
    std::filesystem::create_directory(folder);
    const std::string options = format("size=%zu", bytes);
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_) error_ = std::strerror(errno);
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);  // also while a failed test still holds a file open
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string error_;
};

// 0 to 300 KB free, in steps, shared and exclusive in turn: the records that made it are whole, and the message names
// the file and the reason.
TEST_F(AppendOntoAFullDisk, OntoAFileSystemThatFillsUp) {
  create("big", kStructure);
  for (int i = 1; i <= 99; ++i) fill(format(R"({{"b%02d", "%s"}})", i, std::string(kMemo, 'a' + i % 26).c_str()));
  close();
  constexpr size_t kPage = 4096, kMost = 300 << 10, kStep = 5 * kPage;
  size_t used = 0;
  for (const char* file : {"t.dbf", "t.dbt", "x.idx"}) used += (read_file(file).size() + kPage - 1) / kPage * kPage;
  for (size_t room = 0; room <= kMost; room += kStep) {
    SCOPED_TRACE(testing::Message() << room << " bytes free");
    const SmallFileSystem disk("small", used + room);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << disk.error();
    for (const char* file : {"t.dbf", "t.dbt", "x.idx"}) {
      std::filesystem::copy_file(file, std::string("small/") + file);
    }
    ASSERT_TRUE(use("small/t", room % (2 * kStep) == 0 ? Use::exclusive : Use::shared) &&
                call("ordlistadd", "small/x").is_true());
    call("__dbapp", "big");
    call("dbclosearea");
    const std::vector<ErrorLog::Entry> reported = errors.entries;
    errors.take();
    for (const ErrorLog::Entry& entry : reported) EXPECT_NE(entry.number, Err::not_locked) << entry.description;
    ASSERT_TRUE(use("small/t") && call("ordlistadd", "small/x").is_true());
    const int count = call("lastrec").integer();
    // What did not arrive was refused with the file's name and the reason.
    if (count < 100) {
      ASSERT_FALSE(reported.empty());
      EXPECT_EQ(reported[0].number, Err::file_write) << reported[0].description;
      EXPECT_THAT(reported[0].description, ::testing::HasSubstr("No space left"));
      EXPECT_THAT(reported[0].description, ::testing::ContainsRegex("small/(t\\.dbf|t\\.dbt|x\\.idx)"));
    }
    if (call("indexcheck").integer() == 0) {
      EXPECT_EQ(run("DBSEEK('b01'), RECNO()"), count >= 2 ? "2" : std::to_string(count + 1));
      if (count >= 2) {
        EXPECT_EQ(run(format("DBSEEK('b%02d'), RECNO()", count - 1)), std::to_string(count));
      }
    }
    for (int n = 2; n <= count; ++n) {
      call("dbgoto", n);
      const std::string name(trimmed(call("fieldget", 1).text()));
      ASSERT_EQ(name, format("b%02d", n - 1));
      EXPECT_EQ(call("fieldget", 2).string(), std::string(kMemo, 'a' + (n - 1) % 26)) << name;
    }
    close();
    errors.take();
  }
}

// DBAPPEND and FIELDPUT, a record at a time, until the disk is full: LASTREC counts whole records only, the file holds
// no more than those, and the failure names the table and the reason.
TEST_F(AppendOntoAFullDisk, RecordsAppendedOneByOneOntoAFileSystemThatFillsUp) {
  constexpr size_t kRoom = 16 * 4096, kWidth = 1000, kHeader = 97, kRecord = kWidth + 7;
  const auto text_of = [](int n) { return format("%d%s", n, std::string(kWidth - 10, 'a' + n % 26).c_str()); };
  for (const Use how : {Use::exclusive, Use::shared}) {
    SCOPED_TRACE(how == Use::shared ? "shared" : "exclusive");
    const SmallFileSystem disk("small", kRoom);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << disk.error();
    ASSERT_TRUE(call("dbcreate", "small/w", exp_eval(format(R"({{"c","C",%zu,0}, {"n","N",6,0}})", kWidth))).is_true());
    ASSERT_TRUE(use("small/w", how));
    int appended = 0;
    while (appended < 1000 && call("dbappend").is_true()) {
      ++appended;
      call("fieldput", 1, text_of(appended));
      call("fieldput", 2, appended);
    }
    call("dbclosearea");
    ASSERT_FALSE(errors.entries.empty());
    EXPECT_EQ(errors.entries[0].number, Err::file_write) << errors.entries[0].description;
    EXPECT_THAT(errors.entries[0].description, ::testing::HasSubstr("small/w.dbf"));
    EXPECT_THAT(errors.entries[0].description, ::testing::HasSubstr("No space left"));
    errors.take();

    ASSERT_TRUE(use("small/w"));
    const int count = call("lastrec").integer();
    EXPECT_EQ(count, appended);
    EXPECT_GT(count, 10);
    for (int n = 1; n <= count; ++n) {
      call("dbgoto", n);
      ASSERT_EQ(call("fieldget", 1).string(), text_of(n) + std::string(kWidth - text_of(n).size(), ' '));
      ASSERT_EQ(call("fieldget", 2).integer(), n);
    }
    close();
    EXPECT_EQ(read_file("small/w.dbf").size(), kHeader + count * kRecord);
  }
}

}  // namespace
}  // namespace dv::test
