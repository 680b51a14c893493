// A packed value of a .dbv file may stand for far more than it holds. What it unpacks to is measured before any of it
// is made, so that a crafted file costs neither memory nor time, whatever reads the value.
#include <sys/resource.h>

#include "builtins/text/lzw.h"
#include "core/memory/sanitizer.h"
#include "db/engine/support/table_test.h"
#include "platform/system.h"
#include "support/child.h"

namespace dv::test {
namespace {

constexpr size_t kCycle = 7'374'720;  // the 'a's that fill the dictionary once: its strings of 1 to 3840 of them
constexpr size_t kPastLongestText = 300 * kCycle;
constexpr size_t kPastBudget = 3 * kCycle;
constexpr size_t kDbvSlotHead = 8;
constexpr size_t kFirstRecord = 32 * 3 + 1, kRecord = 1 + 5 + 10, kVariableField = 1 + 5;

// The LZW payload of so many 'a's, made without them: each fill of the dictionary after the first takes the same bytes.
std::string payload_of_as(size_t count) {
  static const std::string one = lzw_encode(std::string(kCycle, 'a'));
  static const std::string two = lzw_encode(std::string(2 * kCycle, 'a'));
  std::string payload = one;
  for (size_t made = kCycle; made < count; made += kCycle) payload += two.substr(one.size());
  return payload;
}

class PackedValue : public TableTest {
 protected:
  void SetUp() override { make_table(); }

  static void make_table() {
    make("t", R"({{"name","C",5,0}, {"v","V",10,0}})", R"({{"one", "first"}, {"two", "second"}})");
  }

  static std::string packed_as(size_t count) { return "\xEF\xEF\x03" + payload_of_as(count); }

  // The value of record `n` becomes so many 'a's, packed.
  static void pack_into(uint32_t n, size_t count) { store_into(n, packed_as(count)); }

  // The value of record `n` becomes these bytes, with the mark of a packed value or of a plain one.
  static void store_into(uint32_t n, const std::string& bytes, char mark = 'Z') {
    std::string values = read_file("t.dbv");
    std::string slot(kDbvSlotHead, '\0');
    store_le(slot.data(), static_cast<uint32_t>(bytes.size()));
    std::string field(10, '\0');
    store_le(field.data(), static_cast<uint32_t>(values.size()));
    store_le(field.data() + 4, static_cast<uint32_t>(bytes.size()));
    field[8] = 'C';
    field[9] = mark;
    write_file("t.dbv", values + slot + bytes);
    patch("t.dbf", kFirstRecord + (n - 1) * kRecord + kVariableField, field);
  }

  // Whether this test ran again, and was judged, in a process of its own: one that runs other tests as well may hold
  // memory that they freed, which serves a large block without a new mapping, past a limit on what the child may map.
  static bool runs_alone_elsewhere() {
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (unit.test_to_run_count() == 1) return false;
    const ::testing::TestInfo& test = *unit.current_test_info();
    const Outcome alone =
        run_program(platform::program_path(), {format("--gtest_filter=%s.%s", test.test_suite_name(), test.name())});
    EXPECT_EQ(alone.exit_code, 0) << alone.out << alone.err;
    return true;
  }

  // What `body` prints in a child that may take 30 s of processor time and `room` bytes of memory beyond what it holds.
  static std::string within_bounds(const std::function<std::string()>& body, size_t room = size_t{128} << 20) {
    constexpr rlim_t kSeconds = 30;
    const Outcome outcome = run_in_child(
        [&] {
          const rlimit time{kSeconds, kSeconds + 1};
          if (setrlimit(RLIMIT_CPU, &time) != 0 || !limit_memory_growth(room)) return 1;
          std::printf("%s", body().c_str());
          return 0;
        },
        {.timeout_ms = 2 * kSeconds * 1000});
    if (outcome.signal != 0) return format("ended by signal %d", outcome.signal);
    return outcome.exit_code == 0 ? outcome.out : format("exit %d: %s", outcome.exit_code, outcome.err.c_str());
  }

  // The numbers of the errors since the last call, and the description of the last.
  std::string told() {
    std::string shown;
    const std::string last = errors.entries.empty() ? "" : errors.last().description;
    for (const int number : errors.take()) shown += format("%d ", number);
    return shown + last;
  }
};

TEST_F(PackedValue, TheLengthIsMeasuredAsTheTextIsMade) {
  EXPECT_EQ(lzw_decoded_length(payload_of_as(kPastLongestText)), kPastLongestText);
  std::string text(kPastBudget, '\0');
  ASSERT_TRUE(lzw_decode(payload_of_as(kPastBudget), text));
  EXPECT_EQ(text, std::string(kPastBudget, 'a'));
}

TEST_F(PackedValue, AValueLongerThanTheLongestTextIsRefusedByName) {
  pack_into(1, kPastLongestText);
  const std::string shown = within_bounds([this] {
    use("t");
    std::string out = run("{LEN(v), LEN(v), name}");
    out += " " + told() + " / ";
    run("DBSKIP(1)");
    out += run("v");
    return out + " " + told();
  });
  EXPECT_THAT(shown, ::testing::StartsWith(R"({0, 0, "one  "} 319 319 )"));
  EXPECT_THAT(shown, ::testing::HasSubstr("t.dbv;the packed value at "));
  EXPECT_THAT(shown, ::testing::HasSubstr(format("unpacks to %zu bytes", kPastLongestText)));
  EXPECT_THAT(shown, ::testing::EndsWith(R"( / "second" )"));
}

TEST_F(PackedValue, AValueAsLongAsAProgramMayMakeIsRead) {
  pack_into(1, kPastBudget);
  EXPECT_EQ(within_bounds([this] {
              use("t");
              return run("{LEN(v), RIGHT(v, 2)}") + " " + told();
            }),
            format(R"({%zu, "aa"} )", kPastBudget));
}

// The text is written where it stays, and so takes no more memory than its own; where even that is not to be had, the
// read is refused as any text is, and the program goes on.
TEST_F(PackedValue, ReadingTakesNoMoreMemoryThanTheText) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator ends the program when memory runs out";
  if (runs_alone_elsewhere()) return;
  constexpr size_t kLength = 5 * kCycle;
  pack_into(1, kLength);
  write_file("p.bin", packed_as(kLength));
  write_file("big.txt", std::string(kLength, 'b'));
  // The comparisons look at the field's text where it is, and a function's argument is its own copy.
  const struct {
    const char* expression;
    const char* answer;
    const char* refusal;
  } kCases[] = {{"{v = 'aaa', 'b' $ v}", "{.T., .F.}",
                 "t.dbv;no memory for the 36873600 bytes that the packed value at 59 unpacks to"},
                {"LEN(__CHRUZP(MEMOREAD('p.bin')))", "36873600", "during character expression evaluation"},
                {"LEN(MEMOREAD('big.txt'))", "36873600", "during character expression evaluation"}};
  for (const auto& [expression, answer, refusal] : kCases) {
    SCOPED_TRACE(expression);
    const auto reading = [this, expression = expression] {
      use("t");
      std::string out = run(expression);
      out += " " + told() + " / ";
      return out + run("name");
    };
    EXPECT_EQ(within_bounds(reading, kLength + kLength / 2), format(R"(%s  / "one  ")", answer));
    const std::string refused = within_bounds(reading, kLength / 2);
    EXPECT_THAT(refused, ::testing::HasSubstr(" 301 "));
    EXPECT_THAT(refused, ::testing::HasSubstr(refusal));
    EXPECT_THAT(refused, ::testing::EndsWith(R"( / "one  ")"));
  }
}

// A built-in that makes its answer on the way, in memory that it cannot get, is refused as the making of a text is.
TEST_F(PackedValue, AnAnswerThatCannotBeMadeIsRefused) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator ends the program when memory runs out";
  if (runs_alone_elsewhere()) return;
  constexpr size_t kLength = 4 * kCycle;
  write_file("big.txt", std::string(kLength, 'b'));
  const struct {
    const char* expression;
    size_t room;
    const char* refusal;
  } kCases[] = {{"LEN(__CHRZIP(REPLICATE('ab', 14749440)))", kLength + kLength / 2, "for the answer of __CHRZIP()"},
                {"(h := FOPEN('big.txt'), LEN(FREADTXT(h, 1000000)))", kLength / 2,
                 "FreadTxt(): no memory for the text of the file"}};
  for (const auto& [expression, room, refusal] : kCases) {
    SCOPED_TRACE(expression);
    const std::string refused = within_bounds(
        [this, expression = expression] {
          use("t");
          std::string out = run(expression);
          out += " " + told() + " / ";
          return out + run("name");
        },
        room);
    EXPECT_THAT(refused, ::testing::HasSubstr(" 301 "));
    EXPECT_THAT(refused, ::testing::HasSubstr(refusal));
    EXPECT_THAT(refused, ::testing::EndsWith(R"( / "one  ")"));
  }
}

// Bytes that begin as packed ones are unpacked whatever the field's mark says, and their damage is told as well.
TEST_F(PackedValue, DamageIsToldWhateverTheMarkSays) {
  for (const char mark : {'Z', '\x1A'}) {
    make_table();
    store_into(1, "\xEF\xEF\x03\xFF\xFF", mark);
    ASSERT_TRUE(use("t"));
    EXPECT_EQ(run("{v, name}"), R"({"", "one  "})");
    EXPECT_THAT(told(), ::testing::HasSubstr("t.dbv;the packed value at 59 is damaged"));
    close();
  }
}

TEST_F(PackedValue, AMissingValueFileIsNamed) {
  std::string header = read_file("t.dbf");
  header[0] = static_cast<char>(header[0] & ~0x10);
  write_file("t.dbf", header);
  ASSERT_TRUE(use("t"));
  EXPECT_EQ(run("{v, name}"), R"({"", "one  "})");
  EXPECT_THAT(told(), ::testing::MatchesRegex("414 .*/t.dbf;has no memo file .*/t.dbv open;.*"));
}

// An index's key came with the file, and may build only so much, reading fields included: at the open, which makes the
// key of the current record, and at a change of another.
TEST_F(PackedValue, AKeyThatReadsAValueLongerThanItMayBuildIsRefused) {
  const struct {
    uint32_t record;
    const char* commands;
    const char* answer;
  } kCases[] = {
      {1, "{ORDLISTADD('x'), INDEXORD(), DBAPPEND(), RECNO()}", "{.F., 0, .T., 3}"},
      {2, "{ORDLISTADD('x'), DBGOTO(2), FIELDPUT(1, 'new'), DBGOTOP(), INDEXORD()}", R"({.T., .T., "new  ", .T., 0})"},
  };
  for (const auto& [record, commands, answer] : kCases) {
    SCOPED_TRACE(commands);
    make_table();
    ASSERT_TRUE(use("t"));
    ASSERT_EQ(run("ORDCREATE('x', , 'PADR(v, 5)')"), ".T.");
    close();
    pack_into(record, kPastBudget);
    const std::string shown = within_bounds([&, commands = commands] {
      use("t");
      const std::string out = run(commands);
      return out + " " + told();
    });
    EXPECT_THAT(shown, ::testing::StartsWith(std::string(answer) + " 319 "));
    EXPECT_THAT(shown, ::testing::HasSubstr(format("t.dbv;the packed value at 59 unpacks to %zu bytes", kPastBudget)));
  }
}

}  // namespace
}  // namespace dv::test
