// APPEND FROM a text file, as SDF and delimited.
#include "core/eval/evaluator.h"
#include "harness.h"

namespace dv::fuzz {
namespace {

std::string empty_table;

}  // namespace

void set_up() {
  exp_eval(R"(DBCREATE("t", {{"c","C",9,0}, {"n","N",7,2}, {"d","D",8,0}, {"l","L",1,0}, {"f","F",6,1}}))");
  empty_table = read_file("t.dbf");
}

void try_input(std::string_view input) {
  write_file("lines.txt", input);
  for (const char* delimiter : {"-SDF-", "\"", "BLANK"}) {
    write_file("t.dbf", empty_table);
    call("dbusearea", true, Value(), "t");
    send(call("dbobject"), "appenddelimited", "lines.txt", delimiter);
    require(input.find("pears") != 0 || call("lastrec").integer() > 0, "lines become records");
    call("dbcloseall");
  }
  require(read_file("lines.txt") == input, "a file that was only read is unchanged");
}

}  // namespace dv::fuzz
