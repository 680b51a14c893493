// Browses the table "people" of its folder (made with eight records when it is missing) with DBEDIT(), opened shared,
// and then writes each record to the file "dump", one a line. The argument chooses the call:
//   edit    every field editable, appending and deleting allowed
//   scope   FOR AGE % 20 = 0, WHILE AGE < 70, nothing editable
//   browse  BROWSE() in its place
//   hidden  as edit, with SET DELETED on and the table opened exclusive, so that nothing refreshes the browse by itself
//   hidden-browse  as browse, likewise
// With "edit", "browse" and the hidden ones the program holds the lock of record 8 the while, and afterwards writes the
// records that it holds locked to the file "locks". The dump shows the deleted records too.
//   hold    no browse: locks record 2, writes the file "held" and waits until a file "release" is there
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/runtime.h"
#include "core/startup/program.h"

namespace dv {
namespace {

constexpr int kRecords = 8;

void make_table() {
  if (std::filesystem::exists("people.dbf")) return;
  call("dbcreate", "people",
       array_of(array_of("NAME", "C", 10, 0), array_of("AGE", "N", 3, 0), array_of("NOTE", "M", 10, 0)));
  call("dbusearea", true, Value(), "people");
  for (int i = 1; i <= kRecords; ++i) {
    call("dbappend");
    call("fieldput", 1, "p" + std::to_string(i));
    call("fieldput", 2, 10 * i);
    call("fieldput", 3, i == 1 ? "" : "note " + std::to_string(i));
  }
  call("dbclosearea");
}

void dump() {
  std::ofstream out("dump");
  call("dbcommit");
  for (call("dbgotop"); !call("eof").is_true(); call("dbskip", 1)) {
    out << call("recno").integer() << (call("deleted").is_true() ? "*" : " ") << call("fieldget", 1).text() << "|"
        << call("fieldget", 2).integer() << "|" << call("fieldget", 3).text() << "\n";
  }
}

void hold() {
  call("dbgoto", 2);
  call("rlock");
  std::ofstream("held") << "yes";
  for (int tenth = 0; tenth < 300 && !std::filesystem::exists("release"); ++tenth) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace

DV_PROGRAM_PROCEDURE("table_edit", main, 1) {
  const std::string how(frame.args.text_or(0, ""));
  make_table();
  const bool hidden = how.starts_with("hidden");
  call("dbusearea", true, Value(), "people", Value(), !hidden);
  if (how == "hold") {
    hold();
    return {};
  }
  if (hidden) call("set", 11, true);
  const Value columns = array_of("NAME", "AGE", "NOTE");
  const Value none;
  if (how == "scope") {
    call("dbedit", 1, 0, 20, 79, columns, none, none, none, none, none, none, none, "AGE % 20 = 0", "AGE < 70");
  } else {
    call("dbrlock", kRecords);
    how.ends_with("browse") ? call("browse") : call("dbedit", 1, 0, 20, 79, columns, true, true, true);
    std::ofstream locks("locks");
    for (const Value record : call("dbrlocklist").elements()) locks << record.integer() << "\n";
  }
  call("set", 11, false);
  dump();
  return {};
}

}  // namespace dv

int main(int argc, char** argv) {
  return dv::Durvanta_start(argc, argv, {.module_name = "table_edit", .io_modes = dv::kTerminalMode});
}
