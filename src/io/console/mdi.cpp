// The child windows of a GUI program whose main window is an MDI frame. The window manager does the work.
#include "core/runtime.h"
#include "core/status.h"

namespace dv {
namespace {

constexpr int kFailed = -1;
constexpr int kCorners = 4;

template <class... A>
int ask_window_manager(Name message, const A&... arguments) {
  const Value manager = vgsRuntimeStatus.window_manager;
  return manager.is_object() ? send(manager, message, arguments...).integer_or(kFailed) : kFailed;
}

}  // namespace

// MDIOPEN(nTop, nLeft, nBottom, nRight, [cCaption], [lPixel]): the window's number, or -1.
DV_BUILTIN(mdiopen) {
  for (int i = 0; i < kCorners; ++i) {
    if (args.is_numeric(i)) continue;
    vgs_rte(Err::argument_type, "MDIopen(r1,c1,r2,c2,[caption],[inPixel]);rows and columns must be numeric");
    return kFailed;
  }
  if (!gui_mode() || !call("appmdimode").is_true()) {
    vgs_rte(Err::warning,
            "MDIopen(...) can only be used in MDI mode in;GUI i/o. To do so, compile with -mdi switch.;"
            "In SDI mode or in terminal i/o, use the;open() method of the window manager instead.");
    return kFailed;
  }
  return ask_window_manager("open", args[0], args[1], args[2], args[3], false, args[4], 0, args[5]);
}

// MDICLOSE([nWindow])
DV_BUILTIN(mdiclose) { return gui_mode() ? ask_window_manager("close", args[0]) : kFailed; }

// MDISELECT([nWindow], [xFlag])
DV_BUILTIN(mdiselect) {
  if (!args.truth_or(1, true)) ask_window_manager("select", args[0], args[1]);
  return ask_window_manager("select", args[0], args[1], true);
}

}  // namespace dv
