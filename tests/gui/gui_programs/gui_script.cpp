// Runs the expressions of its arguments in GUI mode (tests/support/script/script_program.cpp), so that a test can look
// at the window before it types the key that ends the program.
#include "core/startup/program.h"

int main(int argc, char** argv) {
  return dv::Durvanta_start(argc, argv, {.module_name = "script", .io_modes = dv::kGuiMode});
}
