// The whole program, judged by the files it leaves. The tables are read with shapelib, not with our own engine.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <shapefil.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <thread>
#include <utility>

#include "core/memory/sanitizer.h"
#include "support/child.h"
#include "support/files.h"
#include "terminal/support/terminal_session.h"

namespace dv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using Record = std::map<std::string, std::string>;  // without the blank fields

std::vector<Record> records_of(const std::string& table) {
  const std::unique_ptr<DBFInfo, void (*)(DBFHandle)> file(DBFOpen(table.c_str(), "rb"), DBFClose);
  if (!file) throw std::runtime_error("cannot read " + table);
  std::vector<Record> records(DBFGetRecordCount(file.get()));
  for (int field = 0; field < DBFGetFieldCount(file.get()); ++field) {
    char name[XBASE_FLDNAME_LEN_READ + 1];
    DBFGetFieldInfo(file.get(), field, name, nullptr, nullptr);
    for (int row = 0; row < std::ssize(records); ++row) {
      const std::string value = DBFReadStringAttribute(file.get(), row, field);
      if (!value.empty()) records[row][name] = value;
    }
  }
  return records;
}

std::vector<std::string> column(const std::string& table, const std::string& field) {
  std::vector<std::string> values;
  for (Record record : records_of(table)) values.push_back(record[field]);
  return values;
}

std::string abstract_of(int row) {
  constexpr size_t kBlockSize = 512;
  const std::string memo = read_file("ti.dbt").substr(std::stoul(column("ti.dbf", "ABS").at(row)) * kBlockSize);
  return memo.substr(0, memo.find('\x1A'));
}

// The source lines that the statements report to the hook, from its trace. A line that follows the one before it joins
// its run ("70-79"), and one that repeats the one before it is shown once.
std::string reported_lines(const std::string& trace) {
  const std::regex statement(R"(_vgs_check_event\((\d+),)");
  std::vector<int> lines;
  for (auto match = std::sregex_iterator(trace.begin(), trace.end(), statement); match != std::sregex_iterator();
       ++match) {
    const int line = std::stoi((*match)[1]);
    if (lines.empty() || lines.back() != line) lines.push_back(line);
  }
  std::string runs;
  for (size_t first = 0, last = 0; first < lines.size(); first = ++last) {
    while (last + 1 < lines.size() && lines[last + 1] == lines[last] + 1) ++last;
    runs += (runs.empty() ? "" : " ") + std::to_string(lines[first]);
    if (last > first) runs += "-" + std::to_string(lines[last]);
  }
  return runs;
}

// The code blocks whose frames the call trace shows entered on the line that their name gives.
std::set<std::string> blocks_entered(const std::string& trace) {
  const std::regex entry(R"((cb_\d+_(\d+)_21)\(\d+\) varnel2\.prg/\2\b)");
  std::set<std::string> names;
  for (auto match = std::sregex_iterator(trace.begin(), trace.end(), entry); match != std::sregex_iterator(); ++match) {
    names.insert((*match)[1]);
  }
  return names;
}

// The bytes of the files that a run promises: the tables and the query.
std::map<std::string, std::string> results() {
  std::map<std::string, std::string> files;
  for (const char* name : {"ti.dbf", "ti.dbt", "au.dbf", "mh.dbf", "wos.txt"}) files[name] = read_file(name);
  return files;
}

std::string sample(int page) { return read_file(DV_SAMPLES "/p" + std::to_string(page) + ".htm"); }

std::string repeated(const std::string& text, int times) {
  std::string all;
  while (times-- > 0) all += text;
  return all;
}

class Varnel2 : public testing::Test {
 protected:
  static Outcome run(const std::string& keys = "n1\n") { return run_program("varnel2", {}, {.input = keys}); }

  static void convert(const std::vector<std::string>& pages) {
    for (size_t i = 0; i < pages.size(); ++i) write_file("p" + std::to_string(i + 1) + ".htm", pages[i]);
    const Outcome outcome = run();
    ASSERT_EQ(outcome.exit_code, 0) << outcome.out << outcome.err;
  }

  TempFolder folder_;
};

TEST_F(Varnel2, FillsEveryFieldAndStopsAtTheFirstMissingPage) {
  write_file("p4.htm", sample(3));
  convert({sample(1), sample(2)});

  EXPECT_THAT(column("ti.dbf", "NR"), ElementsAre("n1", "n2"));
  EXPECT_EQ(records_of("ti.dbf")[0], (Record{{"NR", "n1"},
                                             {"DT", "Journal Article"},
                                             {"TI", "Tidal rhythm and the sleep of lighthouse keepers"},
                                             {"SO", "Journal of Coastal Chronobiology"},
                                             {"VL", "12"},
                                             {"IS", "3"},
                                             {"PAGES", "201-214"},
                                             {"PY", "2011 Mar"},
                                             {"TC", "17"},
                                             {"CS",
                                              "Department of Sleep Research, Skerry Institute, Port Alder, "
                                              "Norland, orvandel@skerry.example."},
                                             {"ABS", "1"},
                                             {"SUB", "Department of Sleep Research"},
                                             {"INST", "Skerry Institute"},
                                             {"CITY", "Port Alder"},
                                             {"COUNTRY", "Norland"},
                                             {"EMAIL", "orvandel@skerry.example"},
                                             {"PMID", "90000011"},
                                             {"WOS", "000900000000011"}}));
  EXPECT_THAT(abstract_of(1), testing::StartsWith("Dried moss was compared"));
  EXPECT_THAT(column("au.dbf", "AU"),
              ElementsAre("Orvandel, Mirka", "Quistgaard, Teo", "Balmerin, Ysolde", "Fenwarrow, Idris"));
  EXPECT_THAT(column("au.dbf", "AUNR"), ElementsAre("1", "2", "3", "1"));
  EXPECT_EQ(records_of("mh.dbf").at(4),
            (Record{{"NR", "n2"}, {"MH", "Wound Healing"}, {"QUALIF", "drug effects"}, {"MHNR", "3"}}));
  EXPECT_THAT(file_names(), ElementsAre("au.dbf", "mh.dbf", "p1.htm", "p1.txt", "p2.htm", "p2.txt", "p4.htm",
                                        "temp.dbf", "temp.txt", "ti.dbf", "ti.dbt", "wos.txt"));

  const auto first_run = records_of("ti.dbf");
  convert({});
  EXPECT_EQ(records_of("ti.dbf"), first_run);
}

TEST_F(Varnel2, EachStatementAndBlockShowsItsSourceLine) {
  constexpr const char* kTraceCalls = "-debugmask=0x10000000";  // the runtime takes its options in this order
  constexpr const char* kTraceStatements = "-debugmask3=0x10000";
  write_file("p1.htm", sample(1));
  const Outcome outcome =
      run_program("varnel2", {kTraceCalls, kTraceStatements, "an argument it ignores"}, {.input = "n1\n"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;

  std::set<std::string> expected = {"cb_2_16_21", "cb_2_28_21"};
  for (const int line : {16, 28, 83, 212, 232, 258, 267, 277, 334, 349, 360, 371, 381, 394, 407, 424}) {
    expected.insert("cb_1_" + std::to_string(line) + "_21");
  }
  EXPECT_EQ(blocks_entered(outcome.err), expected);

  EXPECT_EQ(reported_lines(outcome.err),
            "14 16-18 25 28 30-31 "                                         // the questions
            "37 43 48 44-45 59 65-66 37 "                                   // one page converted
            "70-79 81-199 201-208 210-228 230-252 "                         // the tables
            "254 258-259 261 264-265 267-268 272-277 279 330-331 334 345 "  // the page's records
            "349 360 371 381 391 394 407 410 417 423-424 440 446 440 446 472-473 258-259 261 "
            "481-482 484-487 489-491 504 507 509 511-512 516-518 520 528 532 538 545-546 549");  // the query
}

// With the trace of temporaries on, each read and write of a page or of the query shows its steps on its own line:
// the blank buffer that FREAD fills and its answer, and the count that FWRITE answers.
TEST_F(Varnel2, TracesTheTemporariesOfEachReadAndWrite) {
  constexpr const char* kTraceTemporaries = "-debugmask=0x100";
  write_file("p1.htm", sample(1));
  const Outcome outcome = run_program("varnel2", {kTraceTemporaries}, {.input = "n1\n"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;

  // The line and the type of each temporary made, as "48 C".
  std::set<std::string> made;
  const std::regex temporary(R"(-> add_tmpvar\(\) #\d+ var=\S+ type=(\w) [^\n]*Callstack:\{VARNEL2/(\d+)\})");
  for (auto match = std::sregex_iterator(outcome.err.begin(), outcome.err.end(), temporary);
       match != std::sregex_iterator(); ++match) {
    made.insert((*match)[2].str() + " " + (*match)[1].str());
  }
  for (const char* step : {"48 C", "48 I", "59 I", "520 C", "528 I", "532 C", "532 I", "538 I"}) {
    EXPECT_TRUE(made.contains(step)) << step;
  }
}

TEST_F(Varnel2, AsksItsTwoQuestionsOnATerminal) {
  for (const int page : {1, 2, 3}) write_file("p" + std::to_string(page) + ".htm", sample(page));
  TerminalSession session(terminal_program("varnel2"), {}, {.folder = folder_.path()});
  ASSERT_TRUE(session.wait_for_row(15, "  Run downloading of records by pelmora.exe first?  N"));
  session.type("n");
  ASSERT_TRUE(session.wait_for("Any key >>"));
  session.type("2" + keys::kEnter);
  EXPECT_EQ(session.exit_code(), 0);
  EXPECT_TRUE(session.modes_restored());
  EXPECT_THAT(column("ti.dbf", "NR"), ElementsAre("n2", "n3"));
}

// At the least size the page number ends on the last column; on a smaller screen, which DVTERM_SMALL allows, the
// questions keep apart. The query, printed on the last row, leaves the prompt as it was.
TEST_F(Varnel2, FitsTheSecondQuestionToTheScreen) {
  write_file("p1.htm", sample(1));
  struct Case {
    int cols, rows;
    int question_row, prompt_row;
  };
  for (const Case& c : {Case{80, 24, 11, 20}, Case{56, 15, 11, 13}, Case{70, 12, 8, 10}}) {
    TerminalSession session(
        terminal_program("varnel2"), {},
        {.rows = c.rows, .cols = c.cols, .environment = {"DVTERM_SMALL=1"}, .folder = folder_.path()});
    ASSERT_TRUE(session.wait_for("Run downloading"));
    session.type("n");
    ASSERT_TRUE(session.wait_for("Any key >>"));
    const std::string question = session.row(c.question_row);
    EXPECT_THAT(question, testing::StartsWith("  Begin with number")) << c.cols;
    EXPECT_EQ(question.size(), std::min(c.cols, 58)) << c.cols;
    EXPECT_EQ(question.back(), '1') << c.cols;
    EXPECT_EQ(session.row(c.prompt_row), "  Any key >>") << c.cols;
    session.type(keys::kEnter);
    ASSERT_TRUE(session.wait_for(" )"));
    std::vector<std::string> rows;
    for (int row = 0; row < c.rows; ++row) rows.push_back(session.row(row));
    EXPECT_THAT(rows, testing::IsSupersetOf({"  Any key >>", "UT=("})) << c.cols;
    EXPECT_EQ(session.exit_code(), 0);
  }

  // The first question's field is past the edge, and READ takes the answer as it stands.
  TerminalSession narrow(terminal_program("varnel2"), {},
                         {.rows = 10, .cols = 40, .environment = {"DVTERM_SMALL=1"}, .folder = folder_.path()});
  ASSERT_TRUE(narrow.wait_for("Any key >>"));
  EXPECT_EQ(narrow.row(6), "  Begin with number                    1");
  narrow.type(keys::kEnter);
  EXPECT_EQ(narrow.exit_code(), 0);
}

TEST_F(Varnel2, NeedsATerminalOfFiftySixByFifteen) {
  TerminalSession session(terminal_program("varnel2"), {}, {.rows = 15, .cols = 55, .folder = folder_.path()});
  EXPECT_TRUE(session.wait_for("current size = 55x15"));
  EXPECT_EQ(session.exit_code(), 5);
}

// The spool file is made at start-up, where DVOUTPUT says; -NOSPOOL does without it.
TEST_F(Varnel2, StartsWithoutASpoolFileOnlyWhenAsked) {
  write_file("p1.htm", sample(1));
  const std::map<std::string, std::string> nowhere = {{"DVOUTPUT", folder_.path() + "/missing"}};
  const Outcome refused = run_program("varnel2", {}, {.input = "n1\n", .environment = nowhere});
  EXPECT_EQ(refused.exit_code, 99);
  EXPECT_THAT(refused.err, HasSubstr("varnel2 -noSpool"));
  EXPECT_FALSE(file_exists("ti.dbf"));

  const Outcome without = run_program("varnel2", {"-NOSPOOL"}, {.input = "n1\n", .environment = nowhere});
  EXPECT_EQ(without.exit_code, 0) << without.err;
  EXPECT_THAT(column("ti.dbf", "NR"), ElementsAre("n1"));
}

// The keys that end a READ go on as Enter does, with the number as it stands, but Esc with the number as it was before
// the typing; the others stay in the number, which the next digit replaces.
TEST_F(Varnel2, TheKeysThatEndAReadGoOnFromTheSecondQuestion) {
  write_file("p1.htm", sample(1));
  write_file("p2.htm", sample(2));
  const auto answer = [this](const std::string& keys) {
    TerminalSession session(terminal_program("varnel2"), {}, {.folder = folder_.path()});
    EXPECT_TRUE(session.wait_for("Run downloading"));
    session.type("n");
    EXPECT_TRUE(session.wait_for("Any key >>"));
    session.type(keys);
    EXPECT_EQ(session.exit_code(), 0);
    return column("ti.dbf", "NR");
  };
  for (const std::string& key : {keys::kEscape, keys::kPageUp, keys::kPageDown, keys::ctrl('W'), keys::kCtrlEnd}) {
    EXPECT_THAT(answer(key), ElementsAre("n1", "n2")) << testing::PrintToString(key);
  }
  for (const std::string& key : {keys::kUp, keys::kDown, keys::kTab}) {
    EXPECT_THAT(answer(key + "2" + keys::kEnter), ElementsAre("n2")) << testing::PrintToString(key);
  }
  for (const std::string& key : {keys::kPageUp, keys::kPageDown, keys::ctrl('W'), keys::kCtrlEnd}) {
    EXPECT_THAT(answer("2" + key), ElementsAre("n2")) << testing::PrintToString(key);
  }
  EXPECT_THAT(answer("2" + keys::kEscape), ElementsAre("n1", "n2"));
}

// At level 1 the marks run together on one line; above it each step of the start-up has a line of its own.
TEST_F(Varnel2, TracesItsStartToStandardError) {
  write_file("p1.htm", sample(1));
  for (const char* level : {"1", "3"}) {
    SCOPED_TRACE(level);
    const Outcome outcome = run_program("varnel2", {}, {.input = "n1\n", .environment = {{"DVDEBUGPROGRESS", level}}});
    EXPECT_EQ(outcome.exit_code, 0);
    const bool lines = std::string(level) != "1";
    EXPECT_THAT(outcome.err, HasSubstr("main()>>>"));
    EXPECT_EQ(outcome.err.find("Durvanta_start() -> start applic") != std::string::npos, !lines);
    EXPECT_EQ(outcome.err.find(" -> vgs_init()\n") != std::string::npos, lines);
    EXPECT_EQ(outcome.err.find('\n') != std::string::npos, lines);
    EXPECT_THAT(outcome.out, testing::Not(HasSubstr(">>>")));
  }
}

// Ctrl+C asks first; Yes, or Ctrl+C again, ends the run with a code of its own, and what the last run made stays as it
// was.
TEST_F(Varnel2, AnInterruptedRunEndsWithItsOwnCodeAndLeavesTheLastRunsResults) {
  convert({sample(1), sample(2)});
  const auto last_run = results();
  write_file("p1.htm", sample(3));
  for (const std::string& answer : {std::string("y"), keys::ctrl('C')}) {
    TerminalSession session(terminal_program("varnel2"), {}, {.folder = folder_.path()});
    ASSERT_TRUE(session.wait_for("Run downloading"));
    session.type(keys::ctrl('C'));
    ASSERT_TRUE(session.wait_for("Do you really want to exit"));
    session.type(answer);
    EXPECT_EQ(session.exit_code(), 4);
    EXPECT_EQ(results(), last_run);
    EXPECT_FALSE(file_exists("data.dbf"));
  }
}

// The files of the folder but the pages' texts, which a run makes from the pages as it goes.
std::vector<std::string> files_but_texts() {
  std::vector<std::string> names = file_names();
  std::erase_if(names, [](const std::string& name) { return name.ends_with(".txt"); });
  return names;
}

// Two termination signals while the pages are converted, back to back or a little apart: whether the second comes
// before the orderly end or during it, the run leaves neither its line table, nor its folder of new results, nor the
// spool file, and the last run's results stay.
TEST_F(Varnel2, TwoSignalsWhileConvertingLeaveNothingOfTheRun) {
  constexpr int kPages = 2000;
  convert({sample(1), sample(2)});
  const auto last_run = results();
  for (int page = 1; page <= kPages; ++page) write_file("p" + std::to_string(page) + ".htm", sample(1 + page % 3));
  const std::vector<std::string> before = files_but_texts();
  for (const int pause_ms : {0, 20}) {
    SCOPED_TRACE(pause_ms);
    TerminalSession session(terminal_program("varnel2"), {}, {.folder = folder_.path()});
    ASSERT_TRUE(session.wait_for("Run downloading"));
    session.type("n");
    ASSERT_TRUE(session.wait_for("Any key >>"));
    session.type("1" + keys::kEnter);
    ASSERT_TRUE(session.wait_until([] { return file_exists("data.dbf"); }, "the line table"));
    session.send_signal(SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    session.send_signal(SIGTERM);
    EXPECT_EQ(session.exit_code(), 128 + SIGTERM);
    EXPECT_EQ(files_but_texts(), before);
    EXPECT_EQ(results(), last_run);
  }
}

// The screen shows each byte of a text by code page 437, whatever the encoding of the page.
TEST_F(Varnel2, ShowsTheBytesOfATextByCodePage437) {
  write_file("p1.htm", "UT=WOS:\xC3\x84pfel&\n");  // "Äpfel" in UTF-8
  TerminalSession session(terminal_program("varnel2"), {}, {.folder = folder_.path()});
  ASSERT_TRUE(session.wait_for("Run downloading"));
  session.type("n" + keys::kEnter);
  EXPECT_TRUE(session.wait_for(" OR \u251C\u00E4pfel"));
  EXPECT_EQ(session.exit_code(), 0);
  EXPECT_EQ(read_file("wos.txt"), "UT=(\xC3\x84pfel)");
}

TEST_F(Varnel2, ConvertsPagesOfAnyContent) {
  std::string noise(9000, '\0');
  std::generate(noise.begin(), noise.end(), std::mt19937(1));
  const auto crlf = [](const std::string& text) {
    std::string lines;
    for (const char c : text) lines += c == '\n' ? "\r\n" : std::string(1, c);
    return lines;
  };
  const std::string with_crlf = crlf(sample(2));
  convert({"no marker\n", "", noise, std::string(2048, 'x'), with_crlf, std::string("\0\0", 2) + sample(3)});

  EXPECT_EQ(records_of("ti.dbf").at(0), (Record{{"NR", "n1"}}));
  EXPECT_THAT(column("ti.dbf", "VL"), ElementsAre("", "", "", "", "7", "31"));
  EXPECT_EQ(read_file("p2.txt"), std::string(2048, ' ') + "\r\n");
  EXPECT_EQ(read_file("p4.txt"), "\r\n" + std::string(2048, 'x') + std::string(2048, ' ') + "\r\n");
  EXPECT_EQ(read_file("p5.txt"), with_crlf);
  EXPECT_EQ(read_file("p1.txt"), "no marker\r\n");
  EXPECT_EQ(read_file("p6.txt"), "  " + crlf(sample(3)));
}

// While a trace is on, the runtime's functions read the pages in place of their C++ form, and the lines are the same:
// pages that end in a short chunk, in a whole one and at once, with NULs and carriage returns in them.
TEST_F(Varnel2, ConvertsPagesAlikeWithATraceOn) {
  using namespace std::string_literals;
  constexpr const char* kTraceTemporaries = "-debugmask=0x100";
  std::string noise(5000, '\0');
  std::generate(noise.begin(), noise.end(), std::mt19937(2));
  convert({sample(1), std::string(2047, 'x') + "\n", "a\r\nb\0c"s + std::string(3000, 'y'), noise, ""});
  const auto lines = [] {
    std::vector<std::string> pages;
    for (int page = 1; page <= 5; ++page) pages.push_back(read_file("p" + std::to_string(page) + ".txt"));
    return pages;
  };
  const auto plain = lines();
  const Outcome traced = run_program("varnel2", {kTraceTemporaries}, {.input = "n1\n"});
  ASSERT_EQ(traced.exit_code, 0) << traced.err.substr(0, 2000);
  EXPECT_EQ(lines(), plain);
}

TEST_F(Varnel2, LongLinesLoseNothing) {
  const std::string abstract = repeated("seven c ", 999) + "the end.";
  const std::string link =
      R"(<a href=")" + std::string(150, 'q') + R"(" title="more by this author">Longname, A</a>; )";
  convert({"<td>Author(s):" + repeated(link, 40) + "</td>\n<td>Abstract:" + abstract + "</td>\n" +
           R"(<b class="TCcountFR">12345678901</b> ?UT=WOS:)" + std::string(30, '7') + "&\n"});

  EXPECT_EQ(column("au.dbf", "AU"), std::vector<std::string>(40, "Longname, A"));
  EXPECT_EQ(abstract_of(0), abstract);
  EXPECT_THAT(column("ti.dbf", "TC"), ElementsAre("12345678"));
  EXPECT_THAT(column("ti.dbf", "WOS"), ElementsAre(std::string(20, '7')));
}

// Values too long for their fields are cut, and the run goes on.
TEST_F(Varnel2, CutsWhatDoesNotFit) {
  const std::string abstract = repeated("0123456789", 1'000'000);
  const std::string link = R"(<a title="more by this author">A</a>; )";
  const auto title_page = [](const std::string& title) {
    return "<div class=\"title\">\n<value>" + title + "</value>\n";
  };
  const std::string utf8_title = std::string(253, 'a') + "\xC3\xA9", latin1_title = std::string(253, 'a') +
                                                                                    "\xE9"
                                                                                    "b";
  convert({"<td>Author(s):" + repeated(link, 10'000) + "</td>\n<td>Abstract:" + abstract + "</td>\n" +
               repeated("<a class=\"MESH heading\">Heart</a>\n", 10'000),
           title_page(utf8_title), title_page(latin1_title)});

  const std::string kept = abstract_of(0);
  EXPECT_GT(kept.size(), 1'000'000u);
  EXPECT_TRUE(abstract.starts_with(kept));
  const std::vector<std::string> positions = column("au.dbf", "AUNR");
  ASSERT_EQ(positions.size(), 10'000u);
  EXPECT_EQ(positions[9'998], "9999");
  const std::vector<std::string> headings = column("mh.dbf", "MHNR");
  ASSERT_EQ(headings.size(), 10'000u);
  EXPECT_EQ(headings[9'998], "9999");
  EXPECT_THAT(column("ti.dbf", "TI"), ElementsAre("", std::string(253, 'a'), latin1_title.substr(0, 254)));
}

TEST_F(Varnel2, SplitsAddressesFromTheRight) {
  const std::pair<std::string, std::string> cases[] = {
      {"A, B, C, D, E.", "A, B|C|D|E|"}, {"A, B, C, D, me@x.org.", "A|B|C|D|me@x.org"},
      {"Alpha, B,C", "|Alpha|B|C|"},     {"Alpha", "|||Alpha|"},
      {"me@x.org", "||||me@x.org"},
  };
  std::vector<std::string> pages;
  for (const auto& [address, parts] : cases) pages.push_back("Address: <value>" + address + "</value>\n");
  convert(pages);
  const std::vector<Record> records = records_of("ti.dbf");
  for (size_t i = 0; i < std::size(cases); ++i) {
    Record r = records.at(i);
    EXPECT_EQ(r["SUB"] + "|" + r["INST"] + "|" + r["CITY"] + "|" + r["COUNTRY"] + "|" + r["EMAIL"], cases[i].second);
  }
}

TEST_F(Varnel2, WritesTheQueryNineNumbersToALine) {
  const std::string nine = "UT=(OR1 OR 2 OR 3 OR 4 OR 5 OR 6 OR 7 OR 8 OR 9";
  std::vector<std::string> pages = {"a page without a number\n"};
  convert(pages);
  EXPECT_EQ(read_file("wos.txt"), "UT=()      ");
  for (int n = 1; n <= 9; ++n) pages.push_back((n == 1 ? "UT=WOS:OR" : "UT=WOS:") + std::to_string(n) + "&\n");
  convert(pages);
  EXPECT_EQ(read_file("wos.txt"), nine + "\n)");
  pages.push_back("UT=WOS:10&\n");
  convert(pages);
  EXPECT_EQ(read_file("wos.txt"), nine + "\n OR 10)");
}

TEST_F(Varnel2, DeletesPagesOnlyWhenTheDownloaderIsThere) {
  convert({sample(1), sample(2)});
  const Outcome missing = run("y1\n");
  EXPECT_NE(missing.exit_code, 0);
  EXPECT_THAT(missing.err, HasSubstr("cannot find pelmora.exe"));
  EXPECT_TRUE(file_exists("p2.htm"));

  write_script("pelmora", "cp '" DV_SAMPLES "/p3.htm' p1.htm");
  EXPECT_EQ(run("y1\n").exit_code, 0);
  EXPECT_THAT(column("ti.dbf", "VL"), ElementsAre("31"));
}

// A download that fails, or a first page that is not there, would give empty tables: the run stops, says why, and
// leaves the last run's results.
TEST_F(Varnel2, AFailedDownloadOrAMissingFirstPageLeavesTheLastRunsResults) {
  convert({sample(1), sample(2)});
  const auto last_run = results();
  write_script("pelmora", "cp '" DV_SAMPLES "/p3.htm' p1.htm; exit 3");
  const auto expect_stop = [&](const std::string& keys, const std::string& message) {
    const Outcome outcome = run(keys);
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_THAT(outcome.err, HasSubstr(message));
    EXPECT_EQ(results(), last_run);
    EXPECT_THAT(file_names(), ElementsAre("au.dbf", "mh.dbf", "p1.htm", "pelmora", "temp.dbf", "temp.txt", "ti.dbf",
                                          "ti.dbt", "wos.txt"));
  };
  expect_stop("y1\n", "/pelmora failed with exit status 3;");  // the program that ran, by its path
  expect_stop("n2\n", "found no page p2.htm to begin with;");
}

TEST_F(Varnel2, AFileThatFailsIsNamedAndTheEarlierTablesStay) {
  convert({sample(1)});
  const auto last_run = results();
  // Nothing of the run stays: no line table, no folder of new results, no spool file.
  const auto expect_failure = [&](const std::string& message) {
    const std::vector<std::string> before = file_names();
    const Outcome outcome = run();
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_THAT(outcome.err, HasSubstr(message));
    EXPECT_EQ(results(), last_run);
    EXPECT_EQ(file_names(), before);
  };
  const Outcome keys_ran_out = run("n");
  EXPECT_EQ(keys_ran_out.exit_code, 2);
  EXPECT_THAT(keys_ran_out.err, HasSubstr("End of keyboard input"));
  EXPECT_EQ(results(), last_run);

  std::filesystem::create_symlink("/proc/self/mem", "p2.htm");  // it opens, but its start cannot be read
  expect_failure("cannot read p2.htm");

  std::filesystem::remove("p2.htm");
  ASSERT_EQ(::mkfifo("p2.htm", 0600), 0);  // opening it would wait for a writer
  expect_failure("cannot open p2.htm: Not a regular file");

  // A page's text left from an earlier run, beyond the last page: its count of lines would wait for a writer, or count
  // for ever.
  std::filesystem::remove("p2.htm");
  ASSERT_EQ(::mkfifo("p2.txt", 0600), 0);
  expect_failure("cannot open p2.txt: Not a regular file");
  std::filesystem::remove("p2.txt");
  std::filesystem::create_symlink("/dev/zero", "p2.txt");
  expect_failure("cannot open p2.txt: Not a regular file");
  std::filesystem::remove("p2.txt");

  write_file("p2.htm", sample(2));
  write_file("p2.txt/in the way", "");
  expect_failure("cannot create p2.txt");

  // A folder in the place of the last result to be moved in stops the run before any is.
  std::filesystem::remove_all("p2.txt");
  std::filesystem::remove("wos.txt");
  write_file("wos.txt/in the way", "");
  const Outcome in_the_way = run();
  EXPECT_EQ(in_the_way.exit_code, 2);
  EXPECT_THAT(in_the_way.err, HasSubstr("cannot replace wos.txt: Not a regular file"));
  for (const char* table : {"ti.dbf", "ti.dbt", "au.dbf", "mh.dbf"}) EXPECT_EQ(read_file(table), last_run.at(table));
  EXPECT_FALSE(file_exists("varnel2.new"));
}

// Abort at a run-time error ends with 2 and leaves what the last run made; the error log keeps what the box said.
TEST_F(Varnel2, AbortAtARunTimeErrorLeavesTheLastRunsResults) {
  convert({sample(1)});
  const auto last_run = results();
  std::filesystem::create_symlink("/proc/self/mem", "p2.txt");  // a page's lines that cannot be read
  TerminalSession session(terminal_program("varnel2"), {},
                          {.environment = {"DVERRORLOG=" + folder_.path() + "/errors.log"}, .folder = folder_.path()});
  ASSERT_TRUE(session.wait_for("Run downloading"));
  session.type("n");
  ASSERT_TRUE(session.wait_for("Any key >>"));
  session.type(keys::kEnter);
  ASSERT_TRUE(session.wait_for("Abort Ignore"));
  session.type(keys::kEnter);
  EXPECT_EQ(session.exit_code(), 2);
  EXPECT_EQ(results(), last_run);
  EXPECT_FALSE(file_exists("data.dbf"));
  EXPECT_FALSE(file_exists("varnel2.new"));
  EXPECT_THAT(read_file("errors.log"), HasSubstr("file 'p2.txt'"));
}

TEST_F(Varnel2, AFileThatHasNoRoomIsNamed) {
  const auto expect_failure = [](int most_blocks, const std::string& message) {
    const std::string command = "trap '' XFSZ; (ulimit -f $0; \"$1\"; echo code $?) 2>&1 | cat";
    const Outcome outcome = run_program(
        "/bin/bash", {"-c", command, std::to_string(most_blocks), built_program("varnel2")}, {.input = "n1\n"});
    EXPECT_THAT(outcome.out, testing::EndsWith("code 2\n"));
    EXPECT_THAT(outcome.out, HasSubstr(message));
  };
  write_file("p1.htm", sample(1));
  expect_failure(1, "cannot write p1.txt");
  EXPECT_FALSE(file_exists("p1.txt"));
  expect_failure(8, "cannot write data.dbf: File too large");
}

// More lines than the line table takes below 2 GB: the run stops while the page is copied, as soon as its lines are
// more, however large the page is, and a page whose size alone shows as much is refused before a byte of it is copied.
// Either way nothing of its copy stays, and the tables and the query of the last run stay as they were, byte for byte,
// with nothing beside them. The pages are sparse; the run may take 256 MB of memory.
TEST_F(Varnel2, APageTooLargeForTheLineTableIsNamed) {
  constexpr int kMostDataKilobytes = 256 << 10;
  constexpr int64_t kChunk = 2048;  // of the copy, each of which ends a line
  convert({sample(1), sample(2), sample(3)});
  const auto last_run = results();
  // The room that the refusal names.
  const auto refused = [&](int most_file_kilobytes) {
    // The sanitizer's own memory passes any limit of the data.
    const std::string command =
        std::string("trap '' XFSZ; ulimit -f $0; ") + (kUnderAddressSanitizer ? "" : "ulimit -d $1; ") + "\"$2\"";
    const Outcome outcome = run_program("/bin/bash",
                                        {"-c", command, std::to_string(most_file_kilobytes),
                                         std::to_string(kMostDataKilobytes), built_program("varnel2")},
                                        {.input = "n1\n", .timeout_ms = 20'000});
    EXPECT_EQ(outcome.exit_code, 2);
    std::smatch room;
    EXPECT_TRUE(std::regex_search(
        outcome.err, room, std::regex("p2.htm is too large for the line table, which has room for (52\\d+) lines")))
        << outcome.err;
    EXPECT_EQ(results(), last_run);
    EXPECT_THAT(file_names(), ElementsAre("au.dbf", "mh.dbf", "p1.htm", "p1.txt", "p2.htm", "p3.htm", "p3.txt",
                                          "temp.dbf", "temp.txt", "ti.dbf", "ti.dbt", "wos.txt"));
    return room.empty() ? int64_t{0} : std::stoll(room[1]);
  };
  constexpr int kLinesKilobytes = 16 << 10;
  write_file("p2.htm", repeated("x\n", 600'000));
  const int64_t room = refused(kLinesKilobytes);
  ASSERT_GT(room, 0);
  // The largest page that the room may take, the rest of it a gigabyte of zeros, is copied until its lines are more.
  std::filesystem::resize_file("p2.htm", room * kChunk - 1);
  refused(kLinesKilobytes);
  // One byte more: zeros alone would be a line for each chunk and one after them. The copy of the page before is gone
  // too, and none of this page is written, where a copy would write a gigabyte for 16 s.
  constexpr int kZerosKilobytes = 4;
  write_file("p2.txt", "an earlier copy\r\n");
  write_file("p2.htm", "");
  std::filesystem::resize_file("p2.htm", room * kChunk);
  refused(kZerosKilobytes);
}

// A text file of that many lines left from an earlier run is refused as it is loaded.
TEST_F(Varnel2, ATextFileTooLargeForTheLineTableIsNamed) {
  convert({sample(1)});
  const auto last_run = results();
  std::filesystem::remove("p1.htm");
  write_file("p1.txt", repeated("x\r\n", 600'000));
  const Outcome outcome = run();
  EXPECT_EQ(outcome.exit_code, 2);
  EXPECT_THAT(outcome.err, HasSubstr("p1.htm is too large for the line table: 600000 lines, room for "));
  EXPECT_EQ(results(), last_run);
}

// A page of more lines than the line table takes in the lock scheme that it gets, though a table of the other scheme
// would take them, is refused by the room of the table itself: while it is copied, or by its size before its copy
// begins. Nothing of its copy stays.
TEST_F(Varnel2, APageIsRefusedByTheRoomOfTheLineTablesOwnLockScheme) {
  constexpr int64_t kChunk = 2048;  // of the copy, each of which ends a line
  convert({sample(1)});
  const auto last_run = results();
  write_file("p1.txt", repeated("x\r\n", 600'000));
  std::filesystem::remove("p1.htm");
  const Outcome left = run();
  std::smatch room;
  ASSERT_TRUE(std::regex_search(left.err, room, std::regex("room for (\\d+)"))) << left.err;
  const int64_t lines = std::stoll(room[1]);
  const auto expect_refused = [&](int most_file_kilobytes) {
    const Outcome outcome = run_program(
        "/bin/bash",
        {"-c", "trap '' XFSZ; ulimit -f $0; \"$1\"", std::to_string(most_file_kilobytes), built_program("varnel2")},
        {.input = "n1\n"});
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_THAT(outcome.err, HasSubstr("p1.htm is too large for the line table, which has room for " + room[1].str()));
    EXPECT_FALSE(file_exists("p1.txt"));
    EXPECT_EQ(results(), last_run);
  };
  write_file("p1.htm", repeated("x\n", lines + 1));
  expect_refused(16 << 10);
  // Zeros, which would be a line for each chunk and one after them: nothing is written.
  write_file("p1.htm", "");
  std::filesystem::resize_file("p1.htm", lines * kChunk);
  expect_refused(4);
}

// A copy of a page is never more readable than the page, which may be a link to a file elsewhere.
TEST_F(Varnel2, APagesTextIsNoMoreReadableThanThePage) {
  const auto permissions = [](const std::string& name) {
    return static_cast<unsigned>(std::filesystem::status(name).permissions() & std::filesystem::perms::mask);
  };
  write_file("outside/secret.htm", sample(1));
  std::filesystem::permissions("outside/secret.htm", std::filesystem::perms(0600));
  std::filesystem::create_symlink("outside/secret.htm", "p1.htm");
  write_file("p2.htm", sample(2));
  std::filesystem::permissions("p2.htm", std::filesystem::perms(0640));
  write_file("p3.htm", sample(3));
  const mode_t mask = ::umask(022);
  const Outcome outcome = run();
  ::umask(mask);
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_EQ(permissions("p1.txt"), 0600U);
  EXPECT_EQ(permissions("p2.txt"), 0640U);
  EXPECT_EQ(permissions("p3.txt"), 0644U);
  EXPECT_EQ(read_file("outside/secret.htm"), sample(1));
  EXPECT_EQ(permissions("outside/secret.htm"), 0600U);
  // The system's own secrets, where this user can read them: their group is not that of the copy.
  std::filesystem::remove("p1.htm");
  std::filesystem::create_symlink("/etc/shadow", "p1.htm");
  if (::access("/etc/shadow", R_OK) == 0 && run().exit_code == 0) {
    EXPECT_EQ(permissions("p1.txt") & 077, 0U);
  }
}

// The permission bits of each file of a folder as it is opened, seen before the opener goes on: where the system lets
// this user watch opens.
class OpenWatch {
 public:
  explicit OpenWatch(const std::string& folder) : watch_(::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY)) {
    if (watch_ >= 0 &&
        ::fanotify_mark(watch_, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD, folder.c_str()) != 0) {
      ::close(std::exchange(watch_, -1));
    }
    if (watch_ >= 0) answering_ = std::thread([this] { answer(); });
  }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;
  ~OpenWatch() {
    done_ = true;
    if (answering_.joinable()) answering_.join();
    if (watch_ >= 0) ::close(watch_);
  }

  bool watching() const { return watch_ >= 0; }
  // The bits of the file at each of its opens, by its name.
  std::vector<unsigned> opened(const std::string& name) const {
    const std::lock_guard lock(mutex_);
    const auto found = seen_.find(name);
    return found == seen_.end() ? std::vector<unsigned>{} : found->second;
  }

 private:
  void answer() {
    constexpr int kPollMs = 20;
    pollfd ready{.fd = watch_, .events = POLLIN, .revents = 0};
    while (!done_) {
      if (::poll(&ready, 1, kPollMs) <= 0) continue;
      alignas(fanotify_event_metadata) char events[4096];
      const ssize_t length = ::read(watch_, events, sizeof events);
      auto* event = reinterpret_cast<fanotify_event_metadata*>(events);
      for (ssize_t left = length; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) note(event->fd);
    }
  }
  void note(int file) {
    struct stat status {};
    if (::fstat(file, &status) == 0) {
      const auto name = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(file)).filename().string();
      const std::lock_guard lock(mutex_);
      seen_[name].push_back(status.st_mode & 07777);
    }
    const fanotify_response allowed{.fd = file, .response = FAN_ALLOW};
    (void)!::write(watch_, &allowed, sizeof allowed);
    ::close(file);
  }

  int watch_;
  std::atomic<bool> done_ = false;
  std::thread answering_;
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<unsigned>> seen_;
};

// Not even for the moment between its creation and its first byte is a copy more readable than its page.
TEST_F(Varnel2, APagesTextIsNoMoreReadableThanThePageFromItsCreationOn) {
  write_file("p1.htm", sample(1));
  std::filesystem::permissions("p1.htm", std::filesystem::perms(0600));
  const OpenWatch watch(folder_.path());
  if (!watch.watching()) GTEST_SKIP() << "opens cannot be watched here";
  const mode_t mask = ::umask(022);
  const Outcome outcome = run();
  ::umask(mask);
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<unsigned> modes = watch.opened("p1.txt");
  ASSERT_FALSE(modes.empty());
  for (const unsigned mode : modes) EXPECT_EQ(mode & 077, 0U) << std::oct << mode;
}

// A stray byte 26, which ends a memo, cuts the abstract there; the run goes on.
TEST_F(Varnel2, AnAbstractEndsAtAByte26) {
  std::string page = sample(1);
  page.insert(page.find("Their sleep"), "\x1A");
  convert({page, sample(2)});
  EXPECT_EQ(abstract_of(0), "Keepers of nine remote lights wore actigraphs for a year. ");
  EXPECT_EQ(column("ti.dbf", "NR"), (std::vector<std::string>{"n1", "n2"}));
}

}  // namespace
}  // namespace dv::test
