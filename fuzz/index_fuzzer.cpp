// A damaged index of a sound table, its key and condition included: check it, walk it both ways and seek in it.
#include "harness.h"

namespace dv::fuzz {
namespace {

constexpr int kRecords = 40;
constexpr int kKeyLength = 200;  // few keys fit a page, so the tree has three levels

Specimens specimens;

std::string key_of(int n) { return format("key %02d", n * 7 % kRecords); }

void walk(Name start, Name at_end, int step) {
  call(start);
  // A step that a damaged page refuses stays where it is, so the walk has a bound of its own.
  for (int steps = 0; steps <= 2 * kRecords && !call(at_end).is_true(); ++steps) call("dbskip", step);
}

}  // namespace

void set_up() {
  call("dbcreate", "t", array_of(array_of("k", "C", kKeyLength, 0)));
  call("dbusearea", true, Value(), "t");
  for (int n = 0; n < kRecords; ++n) {
    call("dbappend");
    call("fieldput", 1, key_of(n));
  }
  call("dbcreateindex", "k", "k");
  call("dbcloseall");
  specimens.add("k.idx");
}

void try_input(std::string_view input) {
  const unsigned mode = take_byte(input);
  // The key and the FOR condition are damaged too: what a file's expression may do is bounded.
  specimens.damage(input);
  specimens.write();
  call("dbusearea", true, Value(), "t", Value(), (mode & 1) != 0, (mode & 2) != 0);
  call("ordlistadd", "k");
  call("indexcheck");
  walk("dbgotop", "eof", 1);
  walk("dbgobottom", "bof", -1);
  for (int n = 0; n < kRecords; n += 9) call("dbseek", key_of(n), (mode & 4) != 0);
  call("dbgotop");
  call("dbskip", 1'000'000'000);
  call("dbcloseall");
  specimens.require_unchanged();
}

}  // namespace dv::fuzz
