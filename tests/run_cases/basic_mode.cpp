#include "run_cases/io_mode.h"

namespace dv::test {

const CasesMode& cases_mode() {
  static const CasesMode mode{.io_modes = kBasicMode};
  return mode;
}

}  // namespace dv::test
