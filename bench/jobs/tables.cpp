// bench_tables JOB: one piece of table work on the runtime, written as a program would write it. Prints its answer.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

#include "core/date/date.h"
#include "core/runtime.h"
#include "core/startup/program.h"
#include "core/variable/symbols.h"
#include "workload.h"

namespace dv::bench {
namespace {

constexpr const char* kTable = "table";

const Symbol amount(kAmount.name), city(kCity.name);

void use_exclusively() { call("dbusearea", true, Value(), kTable, Value(), false); }

void create() {
  const Value structure = make_array();
  for (const Column& c : kColumns) structure.append(array_of(c.name, c.type, c.width, c.decimals));
  call("dbcreate", kTable, structure);
  use_exclusively();
}

int64_t append() {
  create();
  call("__dbappsdf", kLinesFile);
  return call("lastrec").integer();
}

// DBAPPEND and FIELDPUT for each line.
int64_t put() {
  create();
  std::ifstream lines(kLinesFile);
  Loop pass;
  for (std::string line; std::getline(lines, line); pass.release_temporaries()) {
    std::string_view rest = line;
    call("dbappend");
    int place = 0;
    for (const Column& column : {kCode, kName, kCity}) call("fieldput", ++place, take(rest, column));
    call("fieldput", ++place, parsed<double>(take(rest, kAmount)));
    const std::string_view since = take(rest, kSince);
    call("fieldput", ++place,
         make_date(vgsDMY2Date(parsed<int>(since.substr(6)), parsed<int>(since.substr(4, 2)),
                               parsed<int>(since.substr(0, 4)))));
  }
  return call("lastrec").integer();
}

int64_t count() {
  use_exclusively();
  const Held total(0);
  const Value step = make_block([](Block& b) -> Value { return b.captured(0) += 1; }, total);
  const Value condition = make_block(
      [](Block& b) -> Value {
        return amount.field_or_variable() > kLeastAmount && equals(city.field_or_variable(), b.captured(0));
      },
      kWantedCity);
  call("dbeval", step, condition);
  return total.integer();
}

// FIELDGET and DBSKIP over every record.
int64_t scan() {
  use_exclusively();
  const int64_t amount_place = call("fieldpos", kAmount.name).integer();
  const int64_t city_place = call("fieldpos", kCity.name).integer();
  const Held wanted{Value(kWantedCity)};
  int64_t total = 0;
  Loop pass;
  for (; !call("eof").is_true(); call("dbskip"), pass.release_temporaries()) {
    total += call("fieldget", amount_place) > kLeastAmount && equals(call("fieldget", city_place), wanted);
  }
  return total;
}

int64_t index() {
  use_exclusively();
  call("dbcreateindex", kTable, kCode.name);
  return call("lastrec").integer();
}

int64_t seek() {
  use_exclusively();
  call("dbsetindex", kTable);
  int64_t cents = 0;
  Loop pass;
  for (uint32_t n = 0; n < kSeeks; ++n, pass.release_temporaries()) {
    if (call("dbseek", code_of(sought_record(n))).is_true())
      cents += std::llround(amount.field_or_variable().number() * 100);
  }
  return cents;
}

}  // namespace

DV_PROGRAM_PROCEDURE("tables", tables, 1) {
  const std::map<std::string, int64_t (*)()> jobs{{"append", append}, {"put", put},     {"count", count},
                                                  {"scan", scan},     {"index", index}, {"seek", seek}};
  const int64_t answer = jobs.at(frame.param(0, Type::text).string())();
  call("dbcloseall");
  std::printf("=%s=\n", std::to_string(answer).c_str());
  return {};
}

}  // namespace dv::bench

int main(int argc, char** argv) { return dv::Durvanta_start(argc, argv, {.module_name = "tables"}); }
