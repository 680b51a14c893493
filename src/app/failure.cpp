#include "app/failure.h"

#include "app/statements.h"
#include "core/error/raise.h"
#include "core/startup/console.h"
#include "core/startup/quit.h"

namespace dv::app {

void fail(const std::string& reason) {
  write_error_at_end(format("%s: %s\n", kModuleName, reason.c_str()));
  vgs_rteOn = false;  // closing the tables may run into the same trouble
  quit_after_failure();
}

}  // namespace dv::app
