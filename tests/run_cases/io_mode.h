// The i/o mode in which a runner of .cases tables runs its cases: run_cases in basic mode, run_terminal_cases in
// terminal mode.
#pragma once

#include <map>
#include <string>

#include "core/startup/program.h"

namespace dv::test {

struct CasesMode {
  IoMode io_modes;
  std::map<std::string, std::string> environment;  // of each case's process
};

const CasesMode& cases_mode();

}  // namespace dv::test
