// bench_sqlite JOB [mapped]: the work of tables.cpp, done by SQLite. Prints its answer. The job `stepping` counts
// as `count` does, but tests each row in the program.
//
// Durability is made equal. `strace -c` shows that we keep no journal and call fdatasync once for an append, once for
// an index, and never for reading. So SQLite runs without its journal and its own syncs, and a job that writes ends
// with one fdatasync. Like our table, the database is opened exclusively.
//
// A larger page cache made none of the jobs faster. Mapping the file into memory does help reading, and it is measured
// as a reference of its own; we map only tables of 16 MB or more that are open exclusively, and only for the reads
// that jump, with a fall-back to reading when the file was cut under the mapping.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "workload.h"

namespace dv::bench {
namespace {

constexpr const char* kDatabase = "table.db";

sqlite3* db = nullptr;

void require(bool done) {
  if (done) return;
  std::fprintf(stderr, "bench_sqlite: %s\n", sqlite3_errmsg(db));
  std::exit(EXIT_FAILURE);
}

void execute(const char* sql) { require(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK); }

class Statement {
 public:
  explicit Statement(const char* sql) { require(sqlite3_prepare_v2(db, sql, -1, &handle_, nullptr) == SQLITE_OK); }
  Statement(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(handle_); }

  operator sqlite3_stmt*() const { return handle_; }

  void bind(int place, std::string_view text) {
    sqlite3_bind_text(handle_, place, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }

 private:
  sqlite3_stmt* handle_ = nullptr;
};

void sync_database() {
  const int file = open(kDatabase, O_RDONLY);
  require(fdatasync(file) == 0 && close(file) == 0);
}

int64_t append() {
  execute("CREATE TABLE t (code TEXT, name TEXT, city TEXT, amount REAL, since INTEGER); BEGIN");
  Statement insert("INSERT INTO t VALUES (?, ?, ?, ?, ?)");
  std::ifstream lines(kLinesFile);
  for (std::string line; std::getline(lines, line); sqlite3_reset(insert)) {
    std::string_view rest = line;
    int place = 0;
    for (const Column& column : {kCode, kName, kCity}) insert.bind(++place, take(rest, column));
    sqlite3_bind_double(insert, ++place, parsed<double>(take(rest, kAmount)));
    sqlite3_bind_int(insert, ++place, parsed<int>(take(rest, kSince)));
    require(sqlite3_step(insert) == SQLITE_DONE);
  }
  execute("COMMIT");
  sync_database();
  return sqlite3_total_changes(db);
}

// Counted by SQLite itself, as its users count, with the two tests in the order of ours: with the city first both
// would test less.
int64_t count() {
  Statement counted("SELECT count(*) FROM t WHERE amount > ? AND city = ?");
  sqlite3_bind_int(counted, 1, kLeastAmount);
  counted.bind(2, kWantedCity);
  require(sqlite3_step(counted) == SQLITE_ROW);
  return sqlite3_column_int64(counted, 0);
}

// Each row stepped out to the program, which tests the condition itself.
int64_t stepping() {
  Statement rows("SELECT amount, city FROM t");
  int64_t total = 0;
  while (sqlite3_step(rows) == SQLITE_ROW) {
    total += sqlite3_column_double(rows, 0) > kLeastAmount &&
             kWantedCity == reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
  }
  return total;
}

int64_t index() {
  execute("CREATE INDEX by_code ON t (code)");
  sync_database();
  Statement last("SELECT max(rowid) FROM t");
  require(sqlite3_step(last) == SQLITE_ROW);
  return sqlite3_column_int(last, 0);
}

int64_t seek() {
  execute("BEGIN");
  Statement select("SELECT amount FROM t INDEXED BY by_code WHERE code = ?");
  int64_t cents = 0;
  for (uint32_t n = 0; n < kSeeks; ++n, sqlite3_reset(select)) {
    const std::string code = code_of(sought_record(n));
    select.bind(1, code);
    if (sqlite3_step(select) == SQLITE_ROW) cents += std::llround(sqlite3_column_double(select, 0) * 100);
  }
  return cents;
}

int run(const std::string& job, bool mapped) {
  const std::map<std::string, int64_t (*)()> jobs{
      {"append", append}, {"count", count}, {"stepping", stepping}, {"index", index}, {"seek", seek}};
  sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  require(sqlite3_open(kDatabase, &db) == SQLITE_OK);
  execute("PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF");
  if (mapped) execute("PRAGMA mmap_size = 1000000000");
  std::printf("=%s=\n", std::to_string(jobs.at(job)()).c_str());
  return sqlite3_close(db);
}

}  // namespace
}  // namespace dv::bench

int main(int argc, char** argv) { return argc > 1 ? dv::bench::run(argv[1], argc > 2) : EXIT_FAILURE; }
