// The memo editor's help, in the i/o mode that runs.
#include "core/runtime.h"
#include "core/status.h"

namespace dv {

// _MEMOEDHEL(x, x, x, x): HELP calls it while a memo editor runs.
DV_PROCEDURE(_memoedhel) {
  if (gui_mode()) return call_with("guimemoedh", frame.args);
  if (terminal_mode()) return call_with("termmemoed", frame.args);
  const Value none;
  for (const char* line : {"", "** MemoEdit() for basic mode not available **", ""}) {
    call("qout6", none, none, none, none, none, none, line);
  }
  return {};
}

}  // namespace dv
