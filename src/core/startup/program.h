// Starting a program. The least one is
//
//   DV_PROGRAM_PROCEDURE("hello", hello, 1) { return dv::call("qout", "Hello"); }
//   int main(int argc, char** argv) { return dv::Durvanta_start(argc, argv, {.module_name = "hello"}); }
#pragma once

#include <string>
#include <vector>

#include "core/status.h"

namespace dv {

// How a program was built.
struct Program {
  const char* module_name = "";
  const char* start_procedure = "";  // without one: MAIN, else START, else the procedure named like the module
  IoMode io_modes = kBasicMode;
  const char* io_initialiser = "";  // gets the array of all arguments; by default "_bInitIo", "_tInitIo" or "_gInitIo"
  const char* install_directory = "";
  bool debugger = false;               // SET DEBUG
  bool debug_from_start = false;       // stop at the first statement
  const char* terminal_debugger = "";  // the function that shows the debugger's window in terminal mode
  int main_window_kind = 0;            // in GUI mode
  bool core_dump = false;              // leave protection faults to the system
};

// Runs the program and ends the process. It returns, with 2, only when there is not even an argv[0].
int Durvanta_start(int argc, char** argv, const Program& program);

// For a host that goes on in C++: all that comes before the start procedure. False when an INIT procedure refused.
bool start_runtime(int argc, char** argv, const Program& program);

// What start-up has learnt about this run.
struct RunInfo {
  Program program;
  std::vector<std::string> arguments;  // the whole command line
  std::string invoked_as;              // argv[0]
  std::string program_path;            // the executable
  std::string start_name;              // ten characters of the start procedure's name, or else of the module's
  int progress_level = 0;              // DVDEBUGPROGRESS
  bool informative = false;            // -DVversion is among the arguments: write notes on what is loaded
  bool f1_is_help = false;             // F1 still has the block that start-up gave it
};

inline RunInfo run_info;

}  // namespace dv
