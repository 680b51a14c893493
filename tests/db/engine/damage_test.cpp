#include <sys/stat.h>

#include <random>

#include "db/engine/memo/dbt.h"
#include "db/engine/support/table_test.h"

namespace dv::test {
namespace {

using namespace std::string_literals;

constexpr size_t kHeader = 32 * 4 + 33, kRecord = 34;
constexpr size_t kMemoField = kHeader + 14, kVariableField = kHeader + 24;
constexpr const char* kFiles[] = {"t.dbf", "t.dbt", "t.dbv"};

class Damage : public TableTest {
 protected:
  void SetUp() override {
    make("t", R"({{"name","C",5,0}, {"day","D",8,0}, {"m","M",10,0}, {"v","V",10,0}})",
         R"({{"one", CTOD(""), "first memo", "first value"}, {"two", CTOD(""), "second memo", "second value"}})");
  }

  static std::vector<std::string> contents() {
    std::vector<std::string> all;
    for (const char* file : kFiles) all.push_back(read_file(file));
    return all;
  }

  static void restore(const std::vector<std::string>& all) {
    for (size_t i = 0; i < all.size(); ++i) write_file(kFiles[i], all[i]);
  }

  // Opens the table for writing, reads all of it, and expects the files to stay as they are.
  static std::string read_through(Use how = Use::exclusive) {
    const auto before = contents();
    const std::string shown = use("t", how) ? rows() : "cannot open";
    call("dbcloseall");
    EXPECT_EQ(contents(), before);
    return shown;
  }
};

TEST_F(Damage, AHeaderThatDoesNotDescribeTheRecordsIsRefused) {
  const std::pair<size_t, std::string> damages[] = {
      {0, "\x30"},   {8, "\x20\0"s},  {8, "\xA0\0"s},    {8, "\x81\0"s},    {8, "\xFF\xFF"},
      {10, "\0\0"s}, {10, "\x21\0"s}, {32 + 17, "\x01"}, {64 + 16, "\x07"}, {96 + 16, "\x04"},
  };
  const auto sound = contents();
  for (const auto& [offset, bytes] : damages) {
    restore(sound);
    patch("t.dbf", offset, bytes);
    EXPECT_EQ(read_through(), "cannot open") << offset;
    EXPECT_THAT(errors.last().description, ::testing::HasSubstr("t.dbf")) << offset;
    EXPECT_THAT(errors.take(), ElementsAre(326)) << offset;
  }
}

// The first block of a table file is read at once; with this many fields the header goes on past it.
TEST_F(Damage, AHeaderLongerThanTheFirstBlockIsReadWholeOrRefused) {
  constexpr int kFields = 200;
  constexpr size_t kLongHeader = 32 * (kFields + 1) + 1, kBlock = 4096;
  std::string structure = "{";
  for (int n = 1; n <= kFields; ++n) structure += (n > 1 ? ",{\"f" : "{\"f") + std::to_string(n) + R"(","C",1,0})";
  make("wide", structure + "}");
  const std::string whole = read_file("wide.dbf");
  ASSERT_EQ(whole.size(), kLongHeader);
  ASSERT_TRUE(use("wide"));
  EXPECT_EQ(call("fcount").integer(), kFields);
  EXPECT_EQ(call("fieldname", kFields).string(), "F200");
  close();
  for (const size_t size : {kBlock, kBlock + 1, kLongHeader - 1}) {
    write_file("wide.dbf", whole.substr(0, size));
    EXPECT_FALSE(use("wide")) << size;
    EXPECT_THAT(errors.take(), ElementsAre(326)) << size;
  }
}

TEST_F(Damage, ATableCutAnywhereGivesTheWholeRecordsThatAreLeft) {
  const std::string whole = read_file("t.dbf");
  for (size_t size = 0; size < whole.size(); ++size) {
    write_file("t.dbf", whole.substr(0, size));
    const std::string shown = read_through(size % 2 ? Use::shared : Use::exclusive);
    EXPECT_THAT(errors.take(), ElementsAre(size < kHeader ? 326 : 901)) << size;
    EXPECT_EQ(shown, size < kHeader             ? "cannot open"
                     : size < kHeader + kRecord ? ""
                                                : R"({"one", d:        , "first memo", "first value"})");
  }
}

TEST_F(Damage, RandomBytesNeverCrashOrChangeAFile) {
  std::mt19937 random(7);
  const auto sound = contents();
  for (int round = 0; round < 400; ++round) {
    const TemporaryScope temporaries;
    auto damaged = sound;
    for (int hit = 0; hit < 3; ++hit) {
      std::string& file = damaged[round % 4 < 2 ? 0 : round % 4 - 1];
      file[random() % file.size()] = static_cast<char>(random());
    }
    restore(damaged);
    const QuietErrors unreachable_fields;
    read_through(round % 3 ? Use::exclusive : Use::shared);
  }
  errors.take();
}

TEST_F(Damage, ARecordThatCannotBeReadIsBlankAndNotWritable) {
  ASSERT_TRUE(use("t", Use::shared));
  EXPECT_EQ(run("name"), R"("one  ")");
  const std::string cut = read_file("t.dbf").substr(0, kHeader + kRecord + 3);
  write_file("t.dbf", cut);
  ask("goto", 2);
  EXPECT_EQ(run("name"), R"("     ")");
  EXPECT_THAT(errors.take(), ElementsAre(103));
  ask("rlock", 2);
  EXPECT_EQ(ask("fieldput", 1, "new"), "NIL");
  EXPECT_THAT(errors.take(), testing::Not(IsEmpty()));
  close();
  EXPECT_EQ(read_file("t.dbf"), cut);
}

// Opening a FIFO would wait for a writer, and a folder holds no records, so a table, memo, value or index file that is
// one is refused at once, by name.
TEST_F(Damage, AFileThatIsNotPlainIsRefusedAtOnce) {
  ASSERT_TRUE(use("t"));
  ASSERT_TRUE(call("ordcreate", "x", Value(), "name").is_true());
  close();
  const std::vector<std::string> before = contents();
  const std::string index = read_file("x.idx");
  for (const char* file : {"t.dbf", "t.dbt", "t.dbv", "x.idx"}) {
    for (const bool fifo : {true, false}) {
      SCOPED_TRACE(std::string(file) + (fifo ? " FIFO" : " folder"));
      ASSERT_EQ(std::remove(file), 0);
      ASSERT_EQ(fifo ? ::mkfifo(file, 0600) : ::mkdir(file, 0700), 0);
      const Outcome outcome = run_in_child(
          [this] {
            const bool opened = use("t") && call("ordlistadd", "x").is_true();
            const ErrorLog::Entry last = errors.last();
            std::printf("%d %s", static_cast<int>(last.number), last.description.c_str());
            return opened ? 1 : 0;
          },
          {.timeout_ms = 5'000});
      EXPECT_FALSE(outcome.timed_out);
      EXPECT_EQ(outcome.exit_code, 0);
      EXPECT_THAT(outcome.out, ::testing::AllOf(::testing::StartsWith("103 "), ::testing::HasSubstr(file),
                                                ::testing::HasSubstr("Not a regular file")));
      ASSERT_EQ(std::remove(file), 0);
      restore(before);
      write_file("x.idx", index);
    }
  }
}

TEST_F(Damage, MemoFaultsHaveNumbers) {
  patch("t.dbf", kVariableField + 4, "\xFF\xFF\xFF\x7F");
  write_file("t.dbt", read_file("t.dbt").substr(0, 1024) + std::string(2'100'000, 'x'));
  EXPECT_EQ(read_through(), R"({"one", d:        , "first memo", ""}{"two", d:        , "", "second value"})");
  EXPECT_THAT(errors.take(), ElementsAre(103, 301));

  ASSERT_EQ(std::remove("t.dbv"), 0);
  EXPECT_FALSE(use("t"));
  EXPECT_THAT(errors.take(), ElementsAre(101));
}

TEST_F(Damage, AMemoFileCutAnywhereGivesAnErrorForEachMemoItHits) {
  const std::string whole = read_file("t.dbt");
  constexpr size_t kFirstEnd = 512 + 11;
  for (const size_t size : {0, 3, 4, 512, 517, 522, 523, 1024, 1030, 1035}) {
    write_file("t.dbt", whole.substr(0, size));
    read_through(size % 2 ? Use::shared : Use::exclusive);
    EXPECT_EQ(errors.take(), std::vector<int>(size < kFirstEnd ? 2 : 1, 103)) << size;
  }
  const auto cut = contents();
  ASSERT_TRUE(use("t"));
  EXPECT_EQ(run("{DBGOTO(2), LEN(m), LEN(m), __DBPACK()}"), "{.T., 11, 11, .F.}");
  EXPECT_THAT(errors.take(), ElementsAre(103, 103, 103));
  close();
  EXPECT_EQ(contents(), cut);
}

TEST_F(Damage, ACutMemoDoesNotRunOnIntoThoseWrittenLater) {
  const auto sound = contents();
  for (const size_t size : {1000, 1030}) {
    restore(sound);
    write_file("t.dbt", sound[1].substr(0, size));
    ASSERT_TRUE(use("t"));
    fill(R"({{"three", CTOD(""), "third memo"}})");
    EXPECT_EQ(run("{DBGOTO(2), m}[2]"), size == 1030 ? R"("second")" : R"("")");
    EXPECT_THAT(errors.take(), ElementsAre(103));
    ask("fieldput", "m", std::string(600, 'x'));
    EXPECT_EQ(run("{DBGOTO(3), m}[2]"), R"("third memo")");
    close();
  }
}

TEST_F(Damage, AReferenceThatNoWriterCouldHaveMadeIsAnError) {
  const std::tuple<size_t, std::string, const char*> damages[] = {
      {kMemoField, "9999999999", "t.dbt"},          {kMemoField, "abc       ", "t.dbt"},
      {kMemoField, "    1x    ", "t.dbt"},          {kMemoField, "        -1", "t.dbt"},
      {kMemoField, std::string(10, '\0'), "t.dbt"}, {kVariableField + 4, "\x14", "t.dbv"},
      {kVariableField + 9, "Z", "t.dbv"},
  };
  const auto sound = contents();
  for (const auto& [offset, bytes, file] : damages) {
    restore(sound);
    patch("t.dbf", offset, bytes);
    read_through();
    EXPECT_THAT(errors.last().description, ::testing::HasSubstr(file)) << bytes;
    EXPECT_THAT(errors.take(), ElementsAre(103)) << bytes;
  }
}

// Blanks, or block 0, are a memo that was never written; a block number may stand anywhere in the field.
TEST_F(Damage, AMemoFieldReadsAsEveryWriterLeavesIt) {
  const std::pair<std::string, const char*> fields[] = {{"          ", ""},           {"         0", ""},
                                                        {"0000000000", ""},           {"0000000001", "first memo"},
                                                        {"1         ", "first memo"}, {"  +1      ", "first memo"}};
  const auto sound = contents();
  for (const auto& [bytes, memo] : fields) {
    restore(sound);
    patch("t.dbf", kMemoField, bytes);
    EXPECT_EQ(read_through(), format(R"({"one", d:        , "%s", "first value"})", memo) +
                                  R"({"two", d:        , "second memo", "second value"})")
        << bytes;
    EXPECT_THAT(errors.take(), IsEmpty()) << bytes;
  }
}

TEST_F(Damage, WritingThroughDamagedPointersCostsNoOtherMemo) {
  patch("t.dbt", 0, "\0\0\0\0"s);
  patch("t.dbf", kMemoField, "         3");
  patch("t.dbf", kVariableField, "\x28\0\0\0"s);
  patch("t.dbf", kMemoField + kRecord, "abc       ");
  ASSERT_TRUE(use("t"));
  ask("fieldput", "m", "mended");
  ask("fieldput", "v", "mended");
  ask("goto", 2);
  ask("fieldput", "m", "mended too");
  fill(R"({{"three", CTOD(""), "third memo", "third value"}})");
  EXPECT_EQ(rows(), R"({"one", d:        , "mended", "mended"}{"two", d:        , "mended too", "second value"})"
                    R"({"three", d:        , "third memo", "third value"})");
  EXPECT_THAT(errors.take(), IsEmpty());
}

TEST_F(Damage, NoValueGoesWhereItsFieldCouldNotFindItAgain) {
  constexpr int64_t kBeyondOffsets = int64_t{1} << 32;
  ASSERT_TRUE(platform::File::open("t.dbv", {platform::Access::write})->truncate(kBeyondOffsets));
  ASSERT_TRUE(use("t", Use::shared));
  ask("rlock");
  EXPECT_EQ(ask("fieldput", "v", std::string(600, 'x')), "NIL");
  EXPECT_THAT(errors.take(), ElementsAre(104));
  close();
  EXPECT_EQ(platform::File::open("t.dbv")->size().value_or(0), kBeyondOffsets);
  ASSERT_TRUE(platform::File::open("t.dbv", {platform::Access::write})->truncate(0));
  EXPECT_EQ(run("{DBUSEAREA(.T., NIL, 't'), m}[2]"), R"("first memo")");
  errors.take();
}

// Every writer's last memo ends where the header's number points. One far beyond would make a file of terabytes.
TEST_F(Damage, ANextFreeBlockPastTheEndOfTheMemoFileIsTakenForTheEnd) {
  const auto sound = contents();
  const size_t end = sound[1].size();
  for (const char* header : {"\0\0\x80\0", "\xF0\xFF\xFF\xFF", "\xFF\xFF\xFF\xFF"}) {
    SCOPED_TRACE(header);
    restore(sound);
    patch("t.dbt", 0, std::string_view(header, 4));
    ASSERT_TRUE(use("t"));
    ask("fieldput", "m", std::string(600, 'x'));
    close();
    EXPECT_THAT(errors.take(), IsEmpty());
    const std::string memos = read_file("t.dbt");
    const size_t first_block = (end + kMemoBlockSize - 1) / kMemoBlockSize;
    EXPECT_EQ(memos.size(), first_block * kMemoBlockSize + 601);
    EXPECT_EQ(load_le<uint32_t>(memos.data()), first_block + 2);
    EXPECT_EQ(rows_of("t"), R"({"one", d:        , ")" + std::string(600, 'x') +
                                R"(", "first value"}{"two", d:        , "second memo", "second value"})");
  }
}

TEST_F(Damage, AForeignTableOpensWithoutItsMemosAndIsNotPacked) {
  make("f", R"({{"name","C",5,0}, {"m","M",10,0}})", R"({{"one", "memo"}})");
  patch("f.dbf", 0, "\xF5");
  ASSERT_TRUE(use("f"));
  EXPECT_EQ(rows(), R"({"one", NIL})");
  EXPECT_EQ(ask("pack"), ".F.");
  EXPECT_THAT(errors.take(), ElementsAre(902, 348));
}

}  // namespace
}  // namespace dv::test
