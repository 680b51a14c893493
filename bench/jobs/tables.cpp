// bench_tables JOB: one piece of table work on the runtime, written as a program would write it. Prints its answer.
#include <cmath>
#include <cstdio>
#include <map>

#include "core/runtime.h"
#include "core/startup/program.h"
#include "core/variable/symbols.h"
#include "workload.h"

namespace dv::bench {
namespace {

constexpr const char* kTable = "table";

const Symbol amount(kAmount.name), city(kCity.name);

void use_exclusively() { call("dbusearea", true, Value(), kTable, Value(), false); }

int64_t append() {
  const Value structure = make_array();
  for (const Column& c : kColumns) structure.append(array_of(c.name, c.type, c.width, c.decimals));
  call("dbcreate", kTable, structure);
  use_exclusively();
  call("__dbappsdf", kLinesFile);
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
  const std::map<std::string, int64_t (*)()> jobs{
      {"append", append}, {"count", count}, {"index", index}, {"seek", seek}};
  const int64_t answer = jobs.at(frame.param(0, Type::text).string())();
  call("dbcloseall");
  std::printf("=%s=\n", std::to_string(answer).c_str());
  return {};
}

}  // namespace dv::bench

int main(int argc, char** argv) { return dv::Durvanta_start(argc, argv, {.module_name = "tables"}); }
