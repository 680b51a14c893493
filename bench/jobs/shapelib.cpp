// bench_shapelib JOB: the record loops of tables.cpp, done by shapelib's DBF functions. Prints its answer.
//
// Durability is nearly equal. `strace -c` shows that our loop of appends calls fdatasync once, when it closes the
// table, and our scan never; shapelib syncs nothing.
#include <shapefil.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "workload.h"

namespace dv::bench {
namespace {

constexpr const char* kTable = "table.dbf";

void require(bool done) {
  if (done) return;
  std::fputs("bench_shapelib: failed\n", stderr);
  std::exit(EXIT_FAILURE);
}

int64_t scan() {
  const DBFHandle table = DBFOpen(kTable, "rb");
  require(table != nullptr);
  const int amount = DBFGetFieldIndex(table, kAmount.name), city = DBFGetFieldIndex(table, kCity.name);
  int64_t total = 0;
  for (int n = 0, records = DBFGetRecordCount(table); n < records; ++n) {
    // The text lasts only until the next read.
    if (DBFReadDoubleAttribute(table, n, amount) <= kLeastAmount) continue;
    std::string_view place = DBFReadStringAttribute(table, n, city);
    total += take(place, kCity) == kWantedCity;
  }
  DBFClose(table);
  return total;
}

int64_t put() {
  const DBFHandle table = DBFCreate(kTable);
  require(table != nullptr);
  for (const Column& c : kColumns) require(DBFAddNativeFieldType(table, c.name, *c.type, c.width, c.decimals) >= 0);
  std::ifstream lines(kLinesFile);
  int n = 0;
  for (std::string line; std::getline(lines, line); ++n) {
    std::string_view rest = line;
    int place = 0;
    for (const Column& column : {kCode, kName, kCity}) {
      const std::string text(take(rest, column));
      require(DBFWriteStringAttribute(table, n, place++, text.c_str()));
    }
    require(DBFWriteDoubleAttribute(table, n, place++, parsed<double>(take(rest, kAmount))));
    require(DBFWriteStringAttribute(table, n, place, std::string(take(rest, kSince)).c_str()));
  }
  const int records = DBFGetRecordCount(table);
  DBFClose(table);
  return records;
}

}  // namespace
}  // namespace dv::bench

int main(int argc, char** argv) {
  const std::map<std::string, int64_t (*)()> jobs{{"scan", dv::bench::scan}, {"put", dv::bench::put}};
  if (argc < 2 || !jobs.contains(argv[1])) return EXIT_FAILURE;
  std::printf("=%s=\n", std::to_string(jobs.at(argv[1])()).c_str());
}
