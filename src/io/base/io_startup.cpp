#include "io/base/io_startup.h"

#include "core/runtime.h"
#include "core/status.h"

namespace dv {

void begin_io_startup() {
  declare_public("_InitIoDone") = false;
  GLOBSETTIN();
}

void declare_io_variables() {
  declare_public("durvanta");
  declare_public("GetList") = make_array();
  declare_public("_oprompt") = vgs_nil;
  declare_public("_oachoice") = vgs_nil;
}

void finish_io_startup() { variable("_InitIoDone") = true; }

// CLEAR MEMORY takes the variable away, but does not undo the start-up.
bool io_startup_done() {
  return is_declared("_InitIoDone") ? variable("_InitIoDone").is_true() : application().is_object();
}

}  // namespace dv
