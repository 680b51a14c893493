// Runs the expressions of its arguments in basic mode (tests/support/script/script_program.cpp).
#include "core/startup/program.h"

int main(int argc, char** argv) {
  return dv::Durvanta_start(argc, argv, {.module_name = "script", .io_modes = dv::kBasicMode});
}
