#include "core/startup/quit.h"

#include <cstdlib>

#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/status.h"

namespace dv {

int failure_exit_code() { return kExitFailure; }

void vgs_quit() { std::exit(vgsRuntimeStatus.exit_code); }

void quit_after_failure() {
  if (vgsRuntimeStatus.exit_code == 0) vgsRuntimeStatus.exit_code = failure_exit_code();
  vgs_quit();
}

void exit_with_message(std::string_view message, int, int exit_code) {
  trace("%s", std::string(message).c_str());
  std::exit(exit_code);
}

}  // namespace dv
