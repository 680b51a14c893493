// A program ended from outside closes its tables in order, as QUIT does.
#include "support/ways_out.h"

#include <sys/stat.h>

#include <algorithm>
#include <csignal>

#include "db/engine/index/support/checker.h"
#include "support/dbf_file.h"
#include "support/files.h"
#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

const std::vector<Step> kTenRecords = {{kCreateTable, ".T."}, {kAppendTenRecords, ".T."}};

void expect_ten_records_whole(const std::string& folder) {
  const std::optional<DbfFile> table = read_dbf(folder + "/t.dbf");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->problem, "");
  EXPECT_EQ(values_of(*table), ten_records());
}

TEST(WaysOut, EachEndsInOrder) {
  const struct {
    const char* how;
    int signal;  // 0: the terminal goes
    int exit_code;
    const char* last_step = "1";
    bool controlling = true;  // else the terminal goes without a hang-up signal, and only its reads or writes fail
  } kCases[] = {{"terminated", SIGTERM, 128 + SIGTERM},
                {"quit", SIGQUIT, 128 + SIGQUIT},
                {"hung up", SIGHUP, 128 + SIGHUP},
                {"the terminal gone", 0, 128 + SIGHUP},
                {"the terminal gone while reading", 0, 128 + SIGHUP, "1", false},
                {"the terminal gone while writing", 0, 128 + SIGHUP, "SPIN(.T.)", false}};
  for (const auto& end : kCases) {
    std::vector<Step> steps = kTenRecords;
    steps.push_back({end.last_step});
    ScriptSession script(steps, {.controlling = end.controlling});
    const bool spins = end.last_step != std::string("1");  // and writes no results
    if (spins) {
      ASSERT_TRUE(script.wait_until([&] { return script.row(0).starts_with("1"); }, "the count")) << end.how;
    } else {
      ASSERT_TRUE(script.finish()) << end.how;
    }
    const std::vector<std::string> left =
        spins ? std::vector<std::string>{"t.dbf"} : std::vector<std::string>{"results", "t.dbf"};
    ASSERT_EQ(file_names(script.folder()).size(), left.size() + 1) << end.how;  // the spool file besides
    if (end.signal != 0) {
      script.send_signal(end.signal);
    } else {
      script.hang_up();
    }
    EXPECT_EQ(script.exit_code(), end.exit_code) << end.how;
    // A terminal that has gone takes no modes back.
    if (end.signal != 0) {
      EXPECT_TRUE(script.modes_restored()) << end.how;
    }
    expect_ten_records_whole(script.folder());
    EXPECT_EQ(file_names(script.folder()), left) << end.how;
  }
}

// A termination signal that comes during the end that a QUIT began, here in an EXIT procedure that waits for a key,
// gives up the EXIT procedure and lets the end close the tables.
TEST(WaysOut, ASignalDuringTheEndOfQuitLetsItCloseTheTables) {
  std::vector<Step> steps = kTenRecords;
  steps.push_back({R"(at_exit := {|| FCLOSE(FCREATE("ending")), INKEY(0)})"});
  ScriptSession script(steps);
  ASSERT_TRUE(script.finish());
  script.type("x");
  ASSERT_TRUE(script.wait_until([&] { return file_exists(script.folder() + "/ending"); }, "the EXIT procedure"));
  script.send_signal(SIGTERM);
  EXPECT_EQ(script.exit_code(), 128 + SIGTERM);
  expect_ten_records_whole(script.folder());
  EXPECT_EQ(file_names(script.folder()), (std::vector<std::string>{"ending", "results", "t.dbf"}));
}

// During an end that a signal asked for, a key wait answers at once, so that an EXIT procedure that waits for keys
// cannot hold the end up.
TEST(WaysOut, AKeyWaitDuringTheEndOfASignalAnswersAtOnce) {
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
    std::vector<Step> steps = kTenRecords;
    steps.push_back({R"(at_exit := {|| FCLOSE(FCREATE("ending")), INKEY(0), INKEY(60), FCLOSE(FCREATE("waited"))})"});
    ScriptSession script(steps);
    ASSERT_TRUE(script.finish()) << signal;
    script.send_signal(signal);
    EXPECT_EQ(script.exit_code(), 128 + signal) << signal;
    expect_ten_records_whole(script.folder());
    EXPECT_EQ(file_names(script.folder()), (std::vector<std::string>{"ending", "results", "t.dbf", "waited"}))
        << signal;
  }
}

// An EXIT procedure that waits for keys on and on, by INKEY() or in a control that Esc ends, gets Esc, and then the end
// at once, with the table closed in order: one file of its answer is all that its waits leave.
TEST(WaysOut, AnExitProcedureThatWaitsOnAndOnGetsTheEnd) {
  const struct {
    const char* wait;
    const char* answer;
  } kWaits[] = {{"INKEY(0)", "27"}, {R"(ACHOICE(1, 1, 3, 10, {"a", "b"}))", "0"}, {R"(LEN(MEMOEDIT("text")))", "4"}};
  for (const auto& on_and_on : kWaits) {
    SCOPED_TRACE(on_and_on.wait);
    std::vector<Step> steps = kTenRecords;
    steps.push_back(
        {std::string(R"(@(waits := {|| FCLOSE(FCREATE("k" + LTRIM(STR()") + on_and_on.wait + "))))}, .T.)"});
    steps.push_back({R"(@(at_exit := {|| AEVAL(ARRAY(1000), waits), FCLOSE(FCREATE("waited"))}, .T.))"});
    ScriptSession script(steps);
    ASSERT_TRUE(script.finish());
    script.send_signal(SIGTERM);
    EXPECT_EQ(script.exit_code(), 128 + SIGTERM);
    expect_ten_records_whole(script.folder());
    const std::string left = std::string("k") + on_and_on.answer;
    EXPECT_EQ(file_names(script.folder()), (std::vector<std::string>{left, "results", "t.dbf"}));
  }
}

// Every interactive built-in and class of terminal mode in an EXIT procedure after each ending signal: its key wait
// answers at once, it ends as Esc ends it, and the end goes on to close the table in order.
TEST(WaysOut, NoInteractiveWaitHoldsTheEndOfASignal) {
  for (const char* wait : waits_of(kTerminalMode)) {
    for (const int signal : kEndingSignals) {
      SCOPED_TRACE(testing::Message() << wait << " after " << signal);
      std::vector<Step> steps = kTenRecords;
      steps.push_back({kWaitBlocks});
      steps.push_back({exit_procedure_waiting_in(wait)});
      ScriptSession script(steps);
      ASSERT_TRUE(script.finish());
      script.send_signal(signal);
      EXPECT_EQ(script.exit_code(), 128 + signal);
      expect_ten_records_whole(script.folder());
      EXPECT_EQ(file_names(script.folder()), (std::vector<std::string>{"ending", "results", "t.dbf", "waited"}));
    }
  }
}

// A second ending signal during the orderly end, here while an EXIT procedure pauses: a termination or quit signal
// ends at once, yet with every record counted, the index in step with the table and no spool file left; a hang-up
// waits for the end. The first signal names the exit code.
TEST(WaysOut, ASecondSignalDuringTheEndCostsNoRecord) {
  const struct {
    const char* how;
    int first, second;
    int pause_seconds;
  } kCases[] = {{"terminated twice", SIGTERM, SIGTERM, 600},
                {"hung up, then quit", SIGHUP, SIGQUIT, 600},
                {"terminated, then hung up", SIGTERM, SIGHUP, 1}};
  for (const auto& end : kCases) {
    std::vector<Step> steps = {{kCreateTable, ".T."}, {R"(DBCREATEINDEX("t", "N"))"}, {kAppendTenRecords, ".T."}};
    steps.push_back({"at_exit := {|| FCLOSE(FCREATE('ending')), SLEEP(" + std::to_string(end.pause_seconds) + ")}"});
    ScriptSession script(steps);
    ASSERT_TRUE(script.finish()) << end.how;
    script.send_signal(end.first);
    ASSERT_TRUE(script.wait_until([&] { return file_exists(script.folder() + "/ending"); }, "the EXIT procedure"));
    script.send_signal(end.second);
    EXPECT_EQ(script.exit_code(), 128 + end.first) << end.how;
    expect_ten_records_whole(script.folder());
    const CheckedIndex index = check_index(script.folder() + "/t.idx");
    EXPECT_EQ(index.problem, "") << end.how;
    EXPECT_EQ(index.entries.size(), 10u) << end.how;
    EXPECT_EQ(file_names(script.folder()), (std::vector<std::string>{"ending", "results", "t.dbf", "t.idx"}))
        << end.how;
  }
}

// Two ending signals back to back while statements append records, before the orderly end has begun: the second is
// the same request as the first, which names the exit code, and the header counts every record in the file.
TEST(WaysOut, TwoSignalsBackToBackCostNoRecord) {
  constexpr int kBatches = 400;
  constexpr std::size_t kBatchesBeforeTheSignals = 20, kBatchSize = 1000;
  constexpr std::size_t kHeader = 32 + 2 * 32 + 1, kWidth = 1 + 8 + 9;
  const std::string kAppendBatch = "AEVAL(ARRAY(" + std::to_string(kBatchSize) +
                                   R"(), {|| DBAPPEND(), FIELDPUT(1, "rec"), FIELDPUT(2, RECNO())}) != NIL)";
  const struct { int first, second; } kCases[] = {{SIGTERM, SIGTERM}, {SIGQUIT, SIGQUIT}};
  for (const auto& end : kCases) {
    SCOPED_TRACE(testing::Message() << end.first << " then " << end.second);
    std::vector<Step> steps = {
        {R"(DBCREATE("t", {{"NAME", "C", 8, 0}, {"N", "N", 9, 0}}) .AND. DBUSEAREA(.T., , "t", , .F.))", ".T."},
        {R"(DBCREATEINDEX("t", "N"))"}};
    steps.insert(steps.end(), kBatches, {kAppendBatch});
    ScriptSession script(steps);
    const std::string table_path = script.folder() + "/t.dbf";
    const std::size_t some_batches = kHeader + kBatchesBeforeTheSignals * kBatchSize * kWidth;
    ASSERT_TRUE(script.wait_until(
        [&] { return file_exists(table_path) && read_file(table_path).size() > some_batches; }, "the first records"));
    script.send_signal(end.first);
    script.send_signal(end.second);
    EXPECT_EQ(script.exit_code(), 128 + end.first);
    const std::optional<DbfFile> table = read_dbf(table_path);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->problem, "");
    EXPECT_EQ(table->counted, (read_file(table_path).size() - kHeader) / kWidth);
    const CheckedIndex index = check_index(script.folder() + "/t.idx");
    EXPECT_EQ(index.problem, "");
    EXPECT_EQ(index.entries.size(), table->counted);
    EXPECT_EQ(file_names(script.folder()), (std::vector<std::string>{"t.dbf", "t.idx"}));
  }
}

TEST(WaysOut, OfTwoSignalsTheFirstNamesTheExitCode) {
  constexpr int kRuns = 10;
  for (const auto& [first, second] : kSignalsBackToBack) {
    for (int run = 0; run < kRuns; ++run) {
      SCOPED_TRACE(testing::Message() << first << " then " << second << ", run " << run);
      ScriptSession script(kTenRecords);
      ASSERT_TRUE(script.finish());
      script.send_signal(first);
      script.send_signal(second);
      EXPECT_EQ(script.exit_code(), 128 + first);
      expect_ten_records_whole(script.folder());
    }
  }
}

TEST(WaysOut, TheBreakStillAsks) {
  ScriptSession script(kTenRecords);
  ASSERT_TRUE(script.finish());
  script.send_signal(SIGINT);
  ASSERT_TRUE(script.wait_for("Do you really want to exit"));
  script.type("n");
  ASSERT_TRUE(script.wait_until_gone("Do you"));
  script.send_signal(SIGINT);
  ASSERT_TRUE(script.wait_for("Do you really want to exit"));
  script.type("y");
  EXPECT_EQ(script.exit_code(), 0);
  expect_ten_records_whole(script.folder());
}

TEST(WaysOut, AKillLeavesTheTableAsTheLastCommitWroteIt) {
  std::vector<Step> steps = kTenRecords;
  steps.push_back({"DBCOMMIT(.T.)", ".T."});  // an exclusive table commits only when told to flush
  ScriptSession script(steps);
  ASSERT_TRUE(script.finish());
  script.send_signal(SIGKILL);
  EXPECT_EQ(script.exit_code(), 128 + SIGKILL);
  expect_ten_records_whole(script.folder());
}

// A long command over a large table, and a signal that comes while it runs: from a block that the command evaluates
// halfway, or from outside once the command is about to begin.
struct LongCommand {
  const char* name;
  std::vector<Step> steps;
  bool deleted_halves = false;  // every second record of the table is deleted
  bool table_given = true;      // "t" is the large table; else it is made, and "src" is the large one
  bool signal_from_outside = false;
  // What was done before the signal came, and must not be lost: records appended, or records raised by a million.
  uint32_t appended = 0, raised = 0;
};

constexpr int kRecords = 100'000;
const std::string kHalfway = R"(IIF(RECNO() == 50000, __RUN("./terminate"), NIL))";
const std::string kOpen = R"(DBUSEAREA(.T., , "t", , .F.) .AND. DBCREATEINDEX("t", "N"))";
const std::string kStarted = R"(FCLOSE(FCREATE("started")))";

const LongCommand kLongCommands[] = {
    {.name = "APPEND FROM",
     .steps = {{R"(DBCREATE("t", {{"NAME", "C", 8, 0}, {"N", "N", 7, 0}}))", ".T."},
               {kOpen, ".T."},
               {"__DBAPP('src', , {|| " + kHalfway + ", .T.})"}},
     .table_given = false,
     .appended = 49'999},
    {.name = "DBEVAL with REPLACE",
     .steps = {{kOpen, ".T."},
               {"ORDSETFOCUS(0)"},
               {"DBEVAL({|| " + kHalfway + ", FIELDPUT(2, FIELDGET(2) + 1000000)})"}},
     .raised = 49'999},
    {.name = "INDEX ON",
     .steps = {{R"(DBUSEAREA(.T., , "t", , .F.))", ".T."},
               {"DBCREATEINDEX('t', 'N', {|| " + kHalfway + ", FIELD->N})"}}},
    {.name = "PACK",
     .steps = {{kOpen, ".T."}, {kStarted}, {"__DBPACK()"}},
     .deleted_halves = true,
     .signal_from_outside = true},
};

std::vector<DbfField> large_table_fields() { return {{"NAME", 'C', 8}, {"N", 'N', 7}}; }

std::string number_field(long n) {
  const std::string digits = std::to_string(n);
  return std::string(7 - digits.size(), ' ') + digits;
}

void write_large_table(const std::string& path, bool deleted_halves, int count = kRecords) {
  std::vector<DbfRecord> records;
  for (int i = 1; i <= count; ++i) {
    records.push_back({deleted_halves && i % 2 == 0, {"n" + std::to_string(i), number_field(i)}});
  }
  write_dbf(path, large_table_fields(), records);
}

// Each record is one of the large table's, in its order, or that record with its number raised by a million; the
// index holds each record once under its number.
void expect_whole(const std::string& folder, const LongCommand& command) {
  SCOPED_TRACE(command.name);
  const std::optional<DbfFile> table = read_dbf(folder + "/t.dbf");
  ASSERT_TRUE(table);
  ASSERT_EQ(table->problem, "");
  EXPECT_GE(table->counted, command.appended);
  const bool packed = table->counted < kRecords && command.deleted_halves;
  std::vector<CheckedEntry> expected;
  for (uint32_t r = 1; r <= table->counted; ++r) {
    const DbfRecord& record = table->records[r - 1];
    const long original = packed ? 2 * r - 1 : r;
    const long number = std::stol(record.values[1]);
    ASSERT_EQ(record.values[0], ("n" + std::to_string(original) + "       ").substr(0, 8)) << r;
    ASSERT_TRUE(number == original + 1'000'000 || (number == original && r > command.raised)) << r << ": " << number;
    expected.push_back({static_cast<double>(number), r});
  }
  if (!file_exists(folder + "/t.idx")) return;  // the index was being built when the end came
  const CheckedIndex index = check_index(folder + "/t.idx");
  EXPECT_EQ(index.problem, "");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(index.entries, expected);
}

TEST(WaysOut, ASignalDuringALongCommandLeavesTheTableWhole) {
  for (const LongCommand& command : kLongCommands) {
    const TempFolder folder;
    write_large_table(folder.path() + (command.table_given ? "/t.dbf" : "/src.dbf"), command.deleted_halves);
    write_script(folder.path() + "/terminate", "kill -TERM $PPID");
    ScriptSession script(command.steps, {.folder = folder.path()});
    if (command.signal_from_outside) {
      ASSERT_TRUE(script.wait_until([&] { return file_exists(folder.path() + "/started"); }, "the start"));
      script.send_signal(SIGTERM);
    }
    EXPECT_EQ(script.exit_code(), 128 + SIGTERM) << command.name;
    expect_whole(folder.path(), command);
  }
}

// A command over a million records that a signal meets early on stops within a few records of it, whatever the
// table's size: the signal comes from a block that the command evaluates at record 1,000. A hang-up follows before
// the end has begun, as the same request, and the first signal names the exit code. What the command made or changed
// so far is counted, whole, and its work files are gone.
struct StoppedCommand {
  const char* name;
  std::vector<Step> steps;
  const char* made = "";  // the table or text file that the command fills, if any
  bool raises = false;    // the command raises the large table's numbers by a million
  const char* also = "";  // a file besides the usual ones, which the test or the command made before the signal
};

constexpr int kMillion = 1'000'000;
constexpr uint32_t kSignalled = 1'000;
constexpr uint32_t kMostPastTheSignal = 100;
const std::string kAtSignal = "IIF(RECNO() == 1000, __RUN(\"./terminate\"), NIL)";
const std::string kFor = "{|| " + kAtSignal + ", .T.}";

// Opens the large table exclusively, and runs the command over it.
std::vector<Step> on_large_table(const std::string& command) {
  return {{R"(DBUSEAREA(.T., , "t", , .F.))", ".T."}, {command}};
}

// Makes a table "c" of the large table's fields and opens it exclusively, for the command to fill.
std::vector<Step> into_new_table(const std::string& command) {
  return {{R"(DBCREATE("c", {{"NAME", "C", 8, 0}, {"N", "N", 7, 0}}))", ".T."},
          {R"(DBUSEAREA(.T., , "c", , .F.))", ".T."},
          {command}};
}

const StoppedCommand kStoppedCommands[] = {
    {.name = "APPEND FROM", .steps = into_new_table("__DBAPP('t', , " + kFor + ")"), .made = "c.dbf"},
    {.name = "APPEND FROM SDF",
     .steps = into_new_table("__DBAPPSDF('t.txt', , " + kFor + ")"),
     .made = "c.dbf",
     .also = "t.txt"},
    {.name = "DBEVAL with REPLACE",
     .steps = {{R"(DBUSEAREA(.T., , "t", , .F.) .AND. DBCREATEINDEX("t", "N"))", ".T."},
               {"ORDSETFOCUS(0)"},
               {"DBEVAL({|| " + kAtSignal + ", FIELDPUT(2, FIELDGET(2) + 1000000)})"}},
     .raises = true,
     .also = "t.idx"},
    {.name = "COPY TO", .steps = on_large_table("__DBCOPY('c', , " + kFor + ")"), .made = "c.dbf"},
    {.name = "COPY TO SDF", .steps = on_large_table("__DBCOPYSDF('c.txt', , " + kFor + ")"), .made = "c.txt"},
    {.name = "TOTAL", .steps = on_large_table("__DBTOTAL('c', {|| FIELD->N}, {}, " + kFor + ")"), .made = "c.dbf"},
    {.name = "SORT", .steps = on_large_table("__DBSORT('c', {'N/D'}, " + kFor + ")")},
};

void write_large_text(const std::string& path) {
  std::string text;
  for (int i = 1; i <= kMillion; ++i)
    text += ("n" + std::to_string(i) + "       ").substr(0, 8) + number_field(i) + "\r\n";
  write_file(path, text);
}

uint32_t lines_in(const std::string& text) { return static_cast<uint32_t>(std::ranges::count(text, '\n')); }

void expect_stopped_soon(uint32_t done) {
  EXPECT_GE(done, kSignalled - 1);
  EXPECT_LE(done, kSignalled + kMostPastTheSignal);
}

void expect_made_whole(const std::string& folder, const StoppedCommand& command) {
  const std::string made = folder + "/" + command.made;
  if (made.ends_with(".txt")) return expect_stopped_soon(lines_in(read_file(made)));
  const std::optional<DbfFile> table = read_dbf(made);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->problem, "");
  expect_stopped_soon(table->counted);
  for (uint32_t r = 1; r <= table->counted; ++r) {
    ASSERT_EQ(table->records[r - 1].values[1], number_field(r)) << r;
  }
}

// The large table holds its million records, the first ones raised where the command raises them, and its index
// agrees with it.
void expect_large_table_whole(const std::string& folder, const StoppedCommand& command) {
  const std::optional<DbfFile> table = read_dbf(folder + "/t.dbf");
  ASSERT_TRUE(table);
  ASSERT_EQ(table->problem, "");
  ASSERT_EQ(table->counted, static_cast<uint32_t>(kMillion));
  uint32_t raised = 0;
  std::vector<CheckedEntry> expected;
  for (uint32_t r = 1; r <= table->counted; ++r) {
    const long number = std::stol(table->records[r - 1].values[1]);
    raised += number > kMillion;
    ASSERT_EQ(number, r + (r <= raised ? kMillion : 0)) << r;
    expected.push_back({static_cast<double>(number), r});
  }
  if (command.raises) expect_stopped_soon(raised);
  if (!file_exists(folder + "/t.idx")) return;
  const CheckedIndex index = check_index(folder + "/t.idx");
  EXPECT_EQ(index.problem, "");
  std::sort(expected.begin(), expected.end());
  EXPECT_TRUE(index.entries == expected) << "the index holds another " << index.entries.size() << " entries";
}

TEST(WaysOut, ASignalStopsALongCommandWithinAFewRecords) {
  for (const StoppedCommand& command : kStoppedCommands) {
    SCOPED_TRACE(command.name);
    const TempFolder folder;
    write_large_table(folder.path() + "/t.dbf", false, kMillion);
    if (command.also == std::string("t.txt")) write_large_text(folder.path() + "/t.txt");
    write_script(folder.path() + "/terminate", "kill -TERM $PPID; sleep 0.1; kill -HUP $PPID");
    ScriptSession script(command.steps, {.folder = folder.path()});
    EXPECT_EQ(script.exit_code(), 128 + SIGTERM);
    if (*command.made != '\0') expect_made_whole(folder.path(), command);
    expect_large_table_whole(folder.path(), command);
    // The script's own next call of a built-in serves the end, before it writes its results.
    std::vector<std::string> left = {"t.dbf", "terminate"};
    for (const std::string name : {command.made, command.also}) {
      if (!name.empty()) left.push_back(name);
    }
    std::ranges::sort(left);
    EXPECT_EQ(file_names(folder.path()), left);
  }
}

}  // namespace
}  // namespace dv::test
