// A damaged table with its memo files: open it and read every field.
#include "core/eval/evaluator.h"
#include "core/value/switches.h"
#include "harness.h"

namespace dv::fuzz {
namespace {

Specimens specimens;

}  // namespace

void set_up() {
  exp_eval(
      R"(DBCREATE("t", {{"c","C",9,0}, {"n","N",7,2}, {"f","F",8,1}, {"d","D",8,0}, {"l","L",1,0}, {"m","M",10,0},)"
      R"( {"v","V",10,0}, {"i","2",2,0}, {"j","4",4,0}, {"x","8",8,0}}))");
  call("dbusearea", true, Value(), "t");
  for (const int n : {1, 2, 3}) {
    call("dbappend");
    sw_comprs_set(n == 2);  // one variable-length value is packed
    const std::string text(n * 250, 'a' + n);
    const Value values = array_of("text", n * 1.5, -n, make_date(735000), true, text, text, n, n, n);
    for (int field = 1; field <= values.size(); ++field) call("fieldput", field, values[field]);
  }
  call("dbcloseall");
  for (const char* name : {"t.dbf", "t.dbt", "t.dbv"}) specimens.add(name);
}

void try_input(std::string_view input) {
  const unsigned mode = take_byte(input);
  specimens.damage(input);
  specimens.write();
  call("dbusearea", true, Value(), "t", Value(), (mode & 1) != 0, (mode & 2) != 0);
  if (call("used").is_true()) {
    call("dbstruct");
    call("dbgotop");
    for (Loop pass; !call("eof").is_true(); call("dbskip", 1)) {
      pass.release_temporaries();
      for (int field = call("fcount").integer(); field > 0; --field) call("fieldget", field);
    }
  }
  call("dbcloseall");
  specimens.require_unchanged();
}

}  // namespace dv::fuzz
