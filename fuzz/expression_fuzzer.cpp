// Expression text. Only functions that compute are left within its reach.
#include <set>

#include "core/eval/evaluator.h"
#include "core/link/linker.h"
#include "core/variable/symbols.h"
#include "harness.h"

namespace dv::fuzz {

void set_up() {
  const std::set<std::string> harmless = {
      "aadd",     "abs",   "aclone",  "adel",    "aeval",   "afill",      "ains",     "alltrim",
      "asc",      "ascan", "asort",   "at",      "atail",   "cbfromstr",  "cdow",     "chr",
      "cmonth",   "ctod",  "day",     "descend", "dow",     "dtoc",       "dtos",     "empty",
      "errornew", "eval",  "hex2num", "if",      "int",     "isobjclass", "left",     "len",
      "log",      "lower", "ltrim",   "max",     "min",     "month",      "num2hex",  "oclone",
      "rat",      "right", "round",   "rtrim",   "stod",    "strtran",    "substr",   "transform",
      "trim",     "type",  "upper",   "val",     "valtype", "year",       "_getinst", "_getlatein"};
  for (const FunctionEntry& entry : glob_ftab()) {
    if (!harmless.contains(entry.name)) const_cast<FunctionEntry&>(entry).function = vgs_nil_block_fn;
  }
  // The i/o objects could be asked to run a command or to wait for a key.
  for (int index = 1; index < symbol_count(); ++index) symbol_at(index).value = vgs_nil;
}

void try_input(std::string_view input) {
  const QuietErrors quiet;
  declare_private("a") = array_of(1, "two", array_of(3.5, true));
  declare_private("s") = "some text, not inline";
  declare_private("n") = 7;
  declare_private("o") = call("errornew");
  exp_eval(std::string(input).c_str());
}

}  // namespace dv::fuzz
