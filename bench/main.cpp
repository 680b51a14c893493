// benchmarks [--benchmark_...]: measures varnel2 and the tables against their references, in an empty folder.
// benchmarks --guard: counts the instructions of the record loops alone, on small tables, against the same limits and
// against the ratios that the loops have reached; exits with 2 when only a limit is missed, and with 1 when a loop is
// dearer than what it has reached.
//
// Each run is one whole process in a fresh folder, with its inputs in the page cache, and its answer is checked. The
// two sides of a comparison run as a pair, one right after the other. The programs in jobs/ say how the two sides are
// given the same work and the same durability.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "call_plan.h"
#include "inputs.h"
#include "report.h"
#include "same_table.h"
#include "workload.h"

namespace dv::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kFewPages = 500, kManyPages = 2000;
constexpr double kLevel = 1.1;  // peak memory that grows no more than this counts as level
// The guard's two tables. Below about 30,000 records a record costs SQLite's count a little more than on the large
// table; from there on each loop's count grows by the same amount with each record, to within two parts in 1,000.
constexpr std::array<uint32_t, 2> kGuardRecords{30'000, 50'000};

constexpr Comparison kComparisons[] = {
    {"varnel2, 500 pages / its I/O alone", "pages/ours", "pages/io", 1.25},
    {"varnel2, 500 pages / C staging loop", "pages/ours", "pages/staging"},
    {"varnel2, 500 pages / plain loop", "pages/ours", "pages/plain_records"},
    {"  the loop searching unpadded text", "pages/ours", "pages/plain_text"},
    {"varnel2, 2000 pages / 500 pages", "pages/many", "pages/ours", 4.5, 16, kLevel},
    {"APPEND FROM SDF / INSERT", "append/ours", "append/sqlite", 2},
    // The record loops against their peers written as the peers' expert users write them, to be ahead of them in time
    // and in the instructions that are the same on any machine. Beside each, the peer used as it comes, with no limit.
    // The guard holds each loop to the instruction ratio that it has reached, drawn out to the large table, with 2% to
    // spare: the put 1.934, the scan 1.383, the count 0.934.
    {.work = "DBAPPEND, FIELDPUT / shapelib",
     .ours = "put/ours",
     .reference = "put/shapelib",
     .most_ratio = 1,
     .most_instructions = 1,
     .held_instructions = 1.97},
    {"  shapelib printing the numbers", "put/ours", "put/shapelib_printing"},
    {"  shapelib as it comes", "put/ours", "put/shapelib_default"},
    {.work = "DBEVAL count / SELECT count(*)",
     .ours = "count/ours",
     .reference = "count/sqlite",
     .most_ratio = 1,
     .most_instructions = 1,
     .held_instructions = 0.95},
    {"  SQLite stepping every row", "count/ours", "count/stepping"},
    {"  SQLite with its file mapped", "count/ours", "count/mapped"},
    {.work = "FIELDGET, DBSKIP / shapelib",
     .ours = "scan/ours",
     .reference = "scan/shapelib",
     .most_ratio = 1,
     .most_instructions = 1,
     .held_instructions = 1.41},
    {"  shapelib as it comes", "scan/ours", "scan/shapelib_default"},
    {"INDEX ON / CREATE INDEX", "index/ours", "index/sqlite", 2, 64},
    {"DBSEEK / prepared SELECT", "seek/ours", "seek/sqlite", 2},
    {"  SQLite with its file mapped", "seek/ours", "seek/mapped", 1},
};

// The calls of the start-up as traced when its creation of the tables was made as lean as it can be (1,040), the 22
// that came with ending in order on a signal, making the results aside and moving them in at the end, and the 72 of
// the one page without which a run stops: its copy, and the emptying and loading of the line table for it and after
// it. They came to 1,134 with the one page; they are 1,115 since the appends to a table that a program has to itself
// gather, the same in any folder and in every run, and held there. The syncs that PACK makes for safety from crashes
// stay.
constexpr CallCount kCounts[] = {{"varnel2 on one empty page", "calls/startup", 1115, 16}};

const fs::path kPrograms = fs::read_symlink("/proc/self/exe").parent_path();
const fs::path kInputs = fs::absolute("inputs"), kRunFolder = fs::absolute("run"), kUsed = fs::absolute("used");
const fs::path kKeys = kInputs / "keys";  // the answers to varnel2's questions
const fs::path kLoaded = kInputs / "loaded", kIndexed = kInputs / "indexed";
const fs::path kCallSummary = fs::absolute("calls.txt");
const fs::path kPagesTrace = fs::absolute("pages.trace"), kPagesPlan = kInputs / "pages.plan";
const fs::path kTracer = "/usr/bin/strace";
const fs::path kCounter = "/usr/bin/valgrind", kCounterLog = fs::absolute("instructions.log");
constexpr std::string_view kCollected = "Collected : ";  // the counter's line of the instructions run

struct Job {
  std::vector<std::string> command;
  std::function<void()> bring_inputs;  // into the run folder
  std::string answer;
  const char* answer_file = kOutputFile;
};

std::string page_name(int page) { return "p" + std::to_string(page) + ".htm"; }
std::string printed_answer(int64_t number) { return "=" + std::to_string(number) + "="; }

void link_input(const fs::path& file) { fs::create_hard_link(file, kRunFolder / file.filename()); }

void copy_input(const fs::path& file) {
  fs::copy_file(file, kRunFolder / file.filename());
  settle(kRunFolder / file.filename());
}

// A place in `kUsed` that no run has taken, also none of an earlier use of the folder.
fs::path unused_place() {
  static int runs = 0;
  fs::path place;
  do {
    place = kUsed / std::to_string(++runs);
  } while (fs::exists(place));
  return place;
}

// The last run's files are emptied and not removed: ext4 is slow to make files just after many were deleted.
void renew_run_folder() {
  if (fs::exists(kRunFolder)) {
    for (const fs::path& file : fs::directory_iterator(kRunFolder)) {
      if (fs::hard_link_count(file) == 1) fs::resize_file(file, 0);
    }
    fs::rename(kRunFolder, unused_place());
  }
  fs::create_directory(kRunFolder);
}

Usage run(const Job& job) {
  renew_run_folder();
  job.bring_inputs();
  settle(kRunFolder);
  const Usage usage = run_process(job.command, kRunFolder, kKeys);
  std::stringstream answer;
  answer << std::ifstream(kRunFolder / job.answer_file).rdbuf();
  if (answer.view().find(job.answer) == std::string::npos) {
    throw std::runtime_error(job.command.back() + " did not answer " + job.answer);
  }
  return usage;
}

// The jobs by name, measured in the pairs of the comparisons.
std::map<std::string, Job>& jobs() {
  static std::map<std::string, Job> named;
  return named;
}

void add(const std::string& name, const Job& job) { jobs().emplace(name, job); }

const Job& job_named(const std::string& name) {
  const auto job = jobs().find(name);
  if (job == jobs().end()) throw std::runtime_error("no job named " + name);
  return job->second;
}

// A comparison runs its two jobs one right after the other, so that a drift of the machine's speed, or what an earlier
// job left the disk to do, moves both runs of a pair alike; which of them goes first alternates from pair to pair.
void add_pair(const Comparison& c, PairedRuns& runs) {
  const Job ours = job_named(c.ours), reference = job_named(c.reference);
  const auto measure = [ours, reference, &runs](benchmark::State& state) {
    for (auto _ : state) {
      const bool ours_first = runs.ours.size() % 2 == 0;
      const Usage first = run(ours_first ? ours : reference), second = run(ours_first ? reference : ours);
      runs.ours.push_back(ours_first ? first : second);
      runs.reference.push_back(ours_first ? second : first);
      state.SetIterationTime(first.seconds + second.seconds);
    }
  };
  const std::string name = std::string(c.ours) + " : " + c.reference;
  benchmark::RegisterBenchmark(name.c_str(), measure)->Iterations(1)->UseManualTime();
}

// The calls of all processes, and how many of them were syncs, from the tracer's summary table: its columns are the
// share of time, seconds, microseconds a call, calls, errors if any, and the call's name.
std::pair<double, double> counted_calls() {
  double calls = 0, syncs = 0;
  std::ifstream summary(kCallSummary);
  for (std::string line; std::getline(summary, line);) {
    std::istringstream words(line);
    std::vector<std::string> row{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
    if (row.size() < 5 || !std::isdigit(static_cast<unsigned char>(row[3].front()))) continue;
    if (row.back() == "total") calls = std::stod(row[3]);
    if (row.back() == "fsync" || row.back() == "fdatasync") syncs += std::stod(row[3]);
  }
  if (calls == 0) throw std::runtime_error("no count of system calls in " + kCallSummary.string());
  return {calls, syncs};
}

// varnel2 on an empty page: its start-up and the creation of its tables, counted by the system call.
void add_call_count() {
  const auto empty_page = [] { std::ofstream(kRunFolder / page_name(1)); };
  const Job job{{kTracer, "-f", "-c", "-o", kCallSummary, kPrograms / "varnel2"}, empty_page, "UT=(", "wos.txt"};
  const auto measure = [job](benchmark::State& state) {
    for (auto _ : state) {
      const Usage usage = run(job);
      const auto [calls, syncs] = counted_calls();
      state.SetIterationTime(usage.seconds);
      state.counters = {{kCallsCounter, calls}, {kSyncsCounter, syncs}};
    }
  };
  benchmark::RegisterBenchmark(kCounts[0].job, measure)->Iterations(1)->UseManualTime();
}

// The instructions that a job runs in user space, counted by callgrind over the whole process. They do not vary from
// run to run, so one run of each side gives them.
double counted_instructions(const Job& job) {
  Job counted = job;
  counted.command.insert(counted.command.begin(), {kCounter, "--tool=callgrind", "--callgrind-out-file=/dev/null",
                                                   "--log-file=" + kCounterLog.string()});
  run(counted);
  std::ifstream log(kCounterLog);
  for (std::string line; std::getline(log, line);) {
    const size_t at = line.find(kCollected);
    if (at != std::string::npos) return std::stod(line.substr(at + kCollected.size()));
  }
  throw std::runtime_error("no count of instructions in " + kCounterLog.string());
}

void count_instructions(Report& report) {
  for (const Comparison& c : kComparisons) {
    if (c.most_instructions == kNoLimit || !report.ran(c)) continue;
    PairedRuns& runs = report.runs_of(c);
    runs.our_instructions = counted_instructions(job_named(c.ours));
    runs.reference_instructions = counted_instructions(job_named(c.reference));
  }
}

void write_folders() {
  for (const fs::path& folder : {kLoaded, kIndexed, kUsed}) fs::create_directories(folder);
  std::ofstream(kKeys) << "n1\n";
  settle(kKeys);
}

void write_pages() {
  for (int page = 1; page <= kManyPages; ++page) {
    const fs::path file = kInputs / page_name(page);
    std::ofstream(file) << page_text(page);
    settle(file);
  }
}

void write_lines(uint32_t records) {
  std::ofstream lines(kInputs / kLinesFile);
  for (uint32_t record = 1; record <= records; ++record) lines << record_line(record);
  lines.close();
  settle(kInputs / kLinesFile);
}

void add_pages() {
  const auto pages = [](int count) {
    return [count] {
      for (int page = 1; page <= count; ++page) link_input(kInputs / page_name(page));
    };
  };
  const auto varnel2 = [&](int count) {
    return Job{{kPrograms / "varnel2"}, pages(count), accession_number(count), "wos.txt"};
  };
  add("pages/ours", varnel2(kFewPages));
  // varnel2's file I/O, traced once beforehand, made again without the work between the calls.
  Job traced = varnel2(kFewPages);
  traced.command.insert(traced.command.begin(),
                        {kTracer, "-f", "-X", "raw", "-s", "0", "-e", kPlannedCalls, "-o", kPagesTrace});
  run(traced);
  const int64_t calls = write_call_plan(kPagesTrace, kRunFolder, kPagesPlan);
  add("pages/io", {{kPrograms / "bench_io_alone", kPagesPlan}, pages(kFewPages), printed_answer(calls)});
  add("pages/many", varnel2(kManyPages));
  add("pages/staging",
      {{kPrograms / "bench_staging_loop"}, pages(kFewPages), printed_answer(kFewPages * kMarkersPerPage)});
  for (const std::string searched : {"records", "text"}) {
    add("pages/plain_" + searched,
        {{kPrograms / "bench_plain_pages", searched}, pages(kFewPages), printed_answer(kFewPages * kMarkersPerPage)});
  }
}

// Appends and indexes once beforehand, to make the inputs of the jobs that follow.
void add_tables(const std::string& side, const fs::path& program, const std::vector<std::string>& files,
                uint32_t records) {
  const auto job = [&](const char* name, int64_t answer, std::function<void()> bring_inputs) {
    const Job made{{program, name}, std::move(bring_inputs), printed_answer(answer)};
    add(name + ("/" + side), made);
    return made;
  };
  const auto link_indexed = [files] {
    for (const std::string& file : files) link_input(kIndexed / file);
  };
  const std::string table = files.front();

  run(job("append", records, [] { link_input(kInputs / kLinesFile); }));
  fs::rename(kRunFolder / table, kLoaded / table);
  run(job("index", records, [table] { copy_input(kLoaded / table); }));
  for (const std::string& file : files) fs::rename(kRunFolder / file, kIndexed / file);
  job("count", records_meeting_condition(records), link_indexed);
  job("seek", cents_of_sought_records(), link_indexed);
}

// A record at a time, beside shapelib, which reads the table that our append made.
void add_record_loops(const std::string& side, const std::vector<std::string>& command, uint32_t records) {
  const auto with = [command](const char* job) {
    std::vector<std::string> full = command;
    full.insert(full.begin() + 1, job);
    return full;
  };
  add("put/" + side, {with("put"), [] { link_input(kInputs / kLinesFile); }, printed_answer(records)});
  add("scan/" + side,
      {with("scan"), [] { link_input(kIndexed / "table.dbf"); }, printed_answer(records_meeting_condition(records))});
}

void add_other_sqlite(uint32_t records) {
  const auto job = [](std::vector<std::string> command, int64_t answer) {
    return Job{std::move(command), [] { link_input(kIndexed / "table.db"); }, printed_answer(answer)};
  };
  const std::string program = kPrograms / "bench_sqlite";
  add("count/stepping", job({program, "stepping"}, records_meeting_condition(records)));
  add("count/mapped", job({program, "count", "mapped"}, records_meeting_condition(records)));
  add("seek/mapped", job({program, "seek", "mapped"}, cents_of_sought_records()));
}

// Each peer writes the table that ours writes: the files of the puts are compared before anything is counted. The
// scans and counts of both sides are held to the same answer.
void check_puts(const std::vector<std::string>& peers) {
  const auto written = [](const std::string& side) {
    run(job_named("put/" + side));
    const fs::path kept = kInputs / ("put_" + side + ".dbf");
    fs::rename(kRunFolder / "table.dbf", kept);
    return kept;
  };
  const fs::path ours = written("ours");
  for (const std::string& peer : peers) {
    const fs::path theirs = written(peer);
    const std::string difference = table_difference(ours, theirs);
    if (!difference.empty()) throw std::runtime_error("put/" + peer + " wrote another table than ours: " + difference);
    fs::remove(theirs);
  }
  fs::remove(ours);
}

// The record loops of both sides on a table of `records`, checked.
void add_record_work(uint32_t records) {
  write_lines(records);
  add_tables("ours", kPrograms / "bench_tables", {"table.dbf", "table.idx"}, records);
  add_tables("sqlite", kPrograms / "bench_sqlite", {"table.db"}, records);
  add_other_sqlite(records);
  add_record_loops("ours", {kPrograms / "bench_tables"}, records);
  add_record_loops("shapelib", {kPrograms / "bench_shapelib"}, records);
  for (const std::string use : {"printing", "default"}) {
    add_record_loops("shapelib_" + use, {kPrograms / "bench_shapelib", use}, records);
  }
  check_puts({"shapelib", "shapelib_printing", "shapelib_default"});
}

bool compare() {
  write_folders();
  write_pages();
  add_pages();
  add_call_count();
  add_record_work(kRecords);
  Report report;
  for (const Comparison& c : kComparisons) add_pair(c, report.runs_of(c));
  benchmark::RunSpecifiedBenchmarks(&report);
  count_instructions(report);
  return report.print(kComparisons, kCounts);
}

// The instructions of the record loops, counted on two small tables and drawn out to the bench's table along the line
// through the two counts. The start-up, which is most of our count on a small table, then weighs as much as on the
// large one, and the ratios are those that the bench holds to its limits. Nothing is timed.
Guarded guard() {
  write_folders();
  std::vector<GuardedCounts> counts;
  for (const Comparison& c : kComparisons) {
    if (c.most_instructions != kNoLimit) counts.push_back({&c});
  }
  for (size_t size = 0; size < kGuardRecords.size(); ++size) {
    jobs().clear();
    add_record_work(kGuardRecords[size]);
    for (GuardedCounts& counted : counts) {
      counted.ours[size] = counted_instructions(job_named(counted.comparison->ours));
      counted.reference[size] = counted_instructions(job_named(counted.comparison->reference));
    }
  }
  return print_guard(counts, kGuardRecords, kRecords);
}

}  // namespace
}  // namespace dv::bench

int main(int argc, char** argv) try {
  constexpr int kMissed = 2;  // the exit status of a guard that ran and found a limit missed
  if (argc == 2 && argv[1] == std::string_view("--guard")) {
    switch (dv::bench::guard()) {
      case dv::bench::Guarded::kMet: return EXIT_SUCCESS;
      case dv::bench::Guarded::kTargetMissed: return kMissed;
      case dv::bench::Guarded::kHeldMissed: return EXIT_FAILURE;
    }
  }
  benchmark::Initialize(&argc, argv);
  return !benchmark::ReportUnrecognizedArguments(argc, argv) && dv::bench::compare() ? EXIT_SUCCESS : EXIT_FAILURE;
} catch (const std::exception& error) {
  std::fprintf(stderr, "benchmarks: %s\n", error.what());
  return EXIT_FAILURE;
}
