#include "core/runtime.h"
#include "core/status.h"
#include "terminal/device/display.h"
#include "terminal/screen/screen.h"

namespace dv {

// _T_RUN([cCommand], [cMessage], [lWait]): runs the command with the terminal handed back. What it printed stays in
// view until the next output.
DV_BUILTIN(_t_run) {
  display::suspend();
  bool succeeded = false;
  bool reportable = false;
  {
    const QuietErrors quiet;
    succeeded = call_with("_brun", args).is_true();
    reportable = quiet.last() == Err::command_not_found;
  }
  display::resume();
  DvTui_mark_repaint();
  if (reportable) {
    vgs_rte(Err::command_not_found, format("RUN: Windows returned error %d  ", vgsRuntimeStatus.os_error));
  }
  return succeeded;
}

}  // namespace dv
