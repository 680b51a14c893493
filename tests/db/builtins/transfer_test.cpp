// APPEND FROM and COPY TO.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "db/builtins/support/command_test.h"
#include "platform/fault_injection.h"
#include "support/child.h"

namespace dv {
namespace {

using test::read_file;
using test::write_file;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* kStructure =
    "{{'name', 'C', 5, 0}, {'amount', 'N', 6, 2}, {'born', 'D', 8, 0}, {'ok', 'L', 1, 0}, {'big', 'N', 18, 0}}";
constexpr const char* kRecords = "{{'ab', 3.5, CTOD('12/31/99'), .T., 123456789012}, {'c, d', -12.25}, {}}";

class Transfer : public test::CommandTest {};

TEST_F(Transfer, EveryFormatRoundTrips) {
  const struct {
    const char *copy, *append, *text;
  } formats[] = {
      {"copysdf('out')", "appendsdf('out')",
       "ab     3.5019991231T      123456789012\n"
       "c, d -12.25        F                 0\n"
       "       0.00        F                 0\n"},
      {"copydelimited('out')", "appenddelimited('out')",
       "\"ab\",3.50,19991231,T,123456789012\n\"c, d\",-12.25,        ,F,0\n\"\",0.00,        ,F,0\n"},
      {"copydb('out')", "appenddb('out')", nullptr},
  };
  create("source", kStructure);
  fill(kRecords);
  const std::string records = rows();
  for (const auto& format : formats) {
    EXPECT_EQ(run(std::string("DBOBJECT('source'):") + format.copy), ".T.");
    std::string text = read_file("out.txt");
    std::erase(text, '\r');
    EXPECT_TRUE(!format.text || text == format.text) << text;
    create("target", kStructure);
    EXPECT_EQ(run(std::string("DBOBJECT():") + format.append), ".T.");
    EXPECT_EQ(rows(), records) << format.copy;
    EXPECT_EQ(run("{DBFUSED('numbers'), DBCLOSEAREA()}"), "{{1, 2}, .T.}");
  }
  EXPECT_EQ(run("{SET(4), __SETCENTU(), SET(17), SET(21)}"), R"({"MM/DD/YY", .F., .T., .F.})");
}

TEST_F(Transfer, MemosAreWrittenOnRequestAndOnOneLine) {
  create("t", "{{'name', 'C', 3, 0}, {'note', 'M', 10, 0}}");
  fill("{{'a', 'one' + CHR(13) + CHR(10) + 'two  '}}");
  const std::pair<const char*, const char*> cases[] = {
      {"__DBCOPYDE('out', 'blank', {}, , , , , , , , , , '|')", "a|"},
      {"__DBCOPYDE('out', , {}, , , , , , ';', {'<', '>'}, .T., , '|')", "<a>;<one\x14two>|"},
      {"__DBCOPYSD('out', {'note', 'name'}, , , , , , , , .T., 9, '|')", "one\x14two  a  |"},
  };
  for (const auto& [command, text] : cases) {
    EXPECT_EQ(run(command), ".T.");
    EXPECT_EQ(read_file("out.txt"), text);
  }
}

TEST_F(Transfer, ATextCopyLeavesTheProgramsFilesAloneAndReportsFailure) {
  create("t", "{{'name', 'C', 3, 0}}");
  fill("{{'abc'}}");
  run("SET(17, .F.), SET(22, 'mine'), SET(21, .T.), QQOUT('before')");
  EXPECT_EQ(run("{__DBCOPYSD('|touch ran', {}), QQOUT(' after'), SET(22, '')}").substr(0, 4), "{.T.");
  EXPECT_EQ(read_file("mine.txt").substr(0, 12), "before after");
  EXPECT_THAT(test::file_names(), ElementsAre("mine.txt", "t.dbf", "|touch ran.txt"));

  EXPECT_EQ(run("__DBCOPYSD('no/such/folder', {})"), ".F.");
  EXPECT_THAT(errors.take(), ElementsAre(101));
  ASSERT_EQ(symlink("/dev/full", "full.txt"), 0);
  EXPECT_EQ(run("__DBCOPYSD('full', {})"), ".F.");
  EXPECT_THAT(errors.take(), ElementsAre(103));
}

// A FIFO would keep the command waiting for its other end, a device such as /dev/zero has no end, and a folder reads
// as nothing at all.
TEST_F(Transfer, ASourceOrTargetThatIsNoPlainFileIsRefusedAtOnce) {
  create("t", "{{'n', 'N', 1, 0}}");
  fill("{{1}}");
  const char* const kCommands[][2] = {
      {"__DBAPPSDF('in')", "in.txt"},     {"DBOBJECT():appenddelimited('in')", "in.txt"},
      {"__DBCOPYSD('in', {})", "in.txt"}, {"__DBCOPYDE('in', , {})", "in.txt"},
      {"__DBAPP('in')", "in.dbf"},        {"__DBCOPY('in')", "in.dbf"},
  };
  for (const auto& [command, file] : kCommands) {
    for (const char* kind : {"FIFO", "device", "folder"}) {
      SCOPED_TRACE(std::string(command) + " " + kind);
      const char* device = std::strstr(command, "APP") ? "/dev/zero" : "/dev/null";
      ASSERT_EQ(*kind == 'F' ? mkfifo(file, 0600) : *kind == 'd' ? symlink(device, file) : mkdir(file, 0700), 0);
      const test::Outcome outcome = test::run_in_child(
          [&, command = command] {
            const std::string answer = run(command);
            std::printf("%s %d %s", answer.c_str(), static_cast<int>(errors.last().number),
                        errors.last().description.c_str());
            return 0;
          },
          {.timeout_ms = 5'000});
      EXPECT_FALSE(outcome.timed_out);
      EXPECT_THAT(outcome.out, AllOf(StartsWith(".F. 103 "), HasSubstr(file), HasSubstr("Not a regular file")));
      ASSERT_EQ(std::remove(file), 0);
    }
  }
  EXPECT_EQ(rows(), "{1}");
}

TEST_F(Transfer, TextIsAppendedByFieldListAndScope) {
  create("t", "{{'name', 'C', 2, 0}, {'note', 'M', 10, 0}, {'n', 'N', 1, 0}}");
  write_file("in.txt", "1aa\n2bb\n3cc\n");
  EXPECT_EQ(run("__DBAPPSDF('in', {'n', 'note', 'nosuch', 'name '}, {|| n != 2}, , , , .F.)"), ".T.");
  EXPECT_EQ(run("__DBAPPSDF('in', {'n'}, , , , 2)"), ".T.");
  EXPECT_EQ(run("__DBAPPSDF('in', {'nosuch'})"), ".F.");
  EXPECT_EQ(rows(), R"({"aa", "", 1}{"cc", "", 3}{"", "", 2})");
  EXPECT_EQ(run("{__DBAPPSDF('missing'), ALIAS()}"), R"({.F., "T"})");
  EXPECT_THAT(errors.take(), ElementsAre(101));
}

// Fixed widths are the table's own, but a line may be as long as before they were.
TEST_F(Transfer, AnSdfLineIsCutAtTheTablesWidthsAndMayRunLong) {
  create("t", "{{'name', 'C', 5, 0}, {'n', 'N', 2, 0}}");
  write_file("in.txt", "abcde12" + std::string(1050, 'x') + "\nfghij34\n");
  EXPECT_EQ(run("__DBAPPSDF('in')"), ".T.");
  EXPECT_EQ(rows(), R"({"abcde", 12}{"fghij", 34})");
}

// The first field of the second line is too long, so its error comes while the new record is still blank: read from
// the table then, the record is blank, and the wide records that the emptied table held before do not show through.
TEST_F(Transfer, ANewRecordThatAnErrorBlockReadsDuringTheAppendIsBlank) {
  create("t", "{{'b', 'C', 5, 0}, {'a', 'C', 1100, 0}}");
  fill("{{'old1', REPLICATE('p', 1100)}, {'old2', REPLICATE('q', 1100)}}");
  run("DBEVAL({|| DBDELETE()}), __DBPACK()");
  write_file("in.txt", "\"x\",\"first\"\n\"toolong\",\"second\"\n");
  run("seen := NIL, ERRORBLOCK({|| n := t->(RECNO()), t->(DBGOTOP()), first := t->b, t->(DBGOTO(n)),"
      " seen := {n, first, t->b, TRIM(t->a)}})");
  EXPECT_EQ(run("DBOBJECT():appenddelimited('in')"), ".T.");
  EXPECT_EQ(run("seen"), R"({2, "x    ", "     ", ""})");
  EXPECT_EQ(rows(), R"({"x", "first"}{"toolo", "second"})");
}

TEST_F(Transfer, TablesArePairedByNameWithConversionsAndMarks) {
  create("source", "{{'n', 'C', 3, 0}, {'note', 'M', 10, 0}, {'only', 'L', 1, 0}}");
  fill("{{'12', 'text'}, {'7'}, {'8'}}");
  run("DBGOTO(2), DBDELETE()");
  EXPECT_EQ(run("__DBCOPY('part', {'source->note', 'other->n', 'n'}, {|| n != '8'})"), ".T.");
  EXPECT_THAT(errors.take(), ElementsAre(325));

  create("target", "{{'extra', 'C', 1, 0}, {'n', 'N', 3, 0}, {'note', 'M', 10, 0}}");
  EXPECT_EQ(run("{__DBAPP('part'), __DBAPP('part', {'n'}, , , , 1), __DBAPP('part', {'extra'})}"), "{.T., .T., .F.}");
  EXPECT_EQ(rows(), R"({"", 12, "text"}{"", 7, ""}*{"", 12, ""})");
}

TEST_F(Transfer, ATableAppendedToItselfDoubles) {
  create("t", "{{'n', 'N', 1, 0}}");
  fill("{{1}, {2}}");
  EXPECT_EQ(run("DBUSEAREA(.F., , 't', , .T.) .AND. __DBAPP('t')"), ".T.");
  EXPECT_EQ(rows(), "{1}{2}{1}{2}");
}

TEST_F(Transfer, AppendedRecordsOutliveAKillRightAfterTheCommand) {
  write_file("in.txt", "1\n2\n");
  for (const std::string shared : {".F.", ".T."}) {
    run("DBCREATE('t', {{'n', 'N', 1, 0}})");
    test::run_in_child([&] {
      run("DBUSEAREA(.F., , 't', , " + shared + "), __DBAPPSDF('in')");
      return raise(SIGKILL);
    });
    run("DBUSEAREA(.F., , 't')");
    EXPECT_EQ(rows(), "{1}{2}") << shared;
    call("dbclosearea");
  }
}

TEST_F(Transfer, ACopyOfRecordsThatCannotBeReadFails) {
  create("t", "{{'n', 'N', 1, 0}}");
  fill("{{1}, {2}, {3}}");
  run("DBUSEAREA(.F., , 't', , .T.)");
  const std::string whole = read_file("t.dbf");
  const Value cut_short = make_block([](Block&) -> Value { return truncate("t.dbf", 67) == 0; });
  for (const std::string command : {"__dbcopy", "__dbcopysd"}) {
    EXPECT_FALSE(call(command, "u", make_array(), cut_short).is_true()) << command;
    EXPECT_THAT(errors.take(), Contains(103));
    write_file("t.dbf", whole);
    run("DBUSEAREA(.F., , 't', , .T.)");
  }
}

TEST_F(Transfer, ARefusedAppendStopsAtOnce) {
  create("t", "{{'n', 'N', 1, 0}}");
  fill("{{1}, {2}}");
  run("__DBCOPY('u'), __DBCOPYSD('u', {}), DBUSEAREA(.F., , 't', , .T., .T.)");
  EXPECT_EQ(run("{__DBAPPSDF('u'), __DBAPP('u'), DBFUSED('numbers')}"), "{.F., .F., {1}}");
  EXPECT_THAT(errors.take(), ElementsAre(325, 325));
  EXPECT_EQ(rows(), "{1}{2}");
}

TEST_F(Transfer, ABreakOutOfAConditionLeavesNothingOpen) {
  create("t", "{{'n', 'N', 1, 0}}");
  fill("{{1}, {2}}");
  run("__DBCOPY('u'), __DBCOPYSD('u', {})");
  const int descriptors = test::open_descriptor_count();
  for (const int n : {1, 2}) {
    const Value condition = make_block(
        [](Block& b) -> Value {
          if (call("fieldget", 1) == b.captured(0)) break_sequence();
          return true;
        },
        n);
    for (const std::string command : {"__dbappsdf", "__dbapp", "__dbcopysd", "__dbcopy"}) {
      const char* file = command.starts_with("__dbapp") ? "u" : "v";
      EXPECT_TRUE(begin_sequence([&] { call(command, file, make_array(), condition); })) << command;
      EXPECT_EQ(run("{DBFUSED('numbers'), ALIAS(), SET(17)}"), R"({{1}, "T", .T.})") << command;
      EXPECT_EQ(test::open_descriptor_count(), descriptors) << command;
    }
  }
}

TEST_F(Transfer, AFailedWriteIsReportedByTheCommand) {
  create("source", "{{'line', 'C', 4000, 0}}");
  for (int i = 0; i < 150; ++i) fill("{{'text'}}");
  run("__DBCOPYSD('lines', {}), __DBCOPY('lines')");
  for (const char* command : {"__DBAPPSDF('lines')", "__DBAPP('lines')", "source->(__DBCOPY('copy'))"}) {
    for (int n = 1;; ++n) {
      create("target", "{{'line', 'C', 4000, 0}}");
      std::optional<platform::FaultInjection> fault(platform::FaultPlan{.operations = platform::kWrites, .nth = n});
      const std::string answer = run(command);
      const bool struck = fault->struck();
      fault.reset();
      EXPECT_EQ(answer, struck ? ".F." : ".T.") << command << n;
      EXPECT_EQ(errors.take().empty(), !struck) << command << n;
      EXPECT_EQ(run("DBUSEAREA(.F., , 'target') .AND. DBOBJECT():count('line = \"text\"') >= LASTREC() - 1"), ".T.");
      call("dbclosearea");
      call("ferase", "copy.dbf");
      if (!struck) break;
    }
  }
}

}  // namespace
}  // namespace dv
