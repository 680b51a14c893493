#include "run_cases/io_mode.h"

namespace dv::test {

// The screen is drawn into the output, which nobody reads; its size is fixed, so that cases may count on it.
const CasesMode& cases_mode() {
  static const CasesMode mode{.io_modes = kTerminalMode,
                              .environment = {{"TERM", "xterm"}, {"LINES", "25"}, {"COLUMNS", "80"}}};
  return mode;
}

}  // namespace dv::test
