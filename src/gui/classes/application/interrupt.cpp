// The break key in GUI mode: the program asks before it ends.
#include "gui/classes/application/interrupt.h"

#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/startup/quit.h"
#include "core/startup/signals.h"
#include "core/status.h"
#include "gui/layer/flat/application.h"

namespace dv {
namespace {

constexpr int kQuitByBreak = -11;  // for INITIOQUIT
constexpr int kNoParent = -1, kYesButton = 1;

bool asking = false;

}  // namespace

void signal_gAbort(int cause) {
  const bool by_menu = vgsGlobSettingL(gset::ask_before_quit, true);
  DV_TRACE(kTraceSignals, "%s signal_gAbort(%d) via_InitIoQuit=%d itFinilizing=%d %s\n", vgs_timestr(), cause, by_menu,
           quitting(), vgsCallstack());
  if (quitting()) return;  // a second shut-down would cut the first short
  if (asking || !application().is_object() || !std_io().is_object()) vgs_quit();
  const ScopedValue open(asking, true);
  const TemporaryScope temporaries;
  if (by_menu) {
    call("initioquit", kQuitByBreak, Value());
    return;
  }
  const int chosen = DVGUImessageBox(kQuestionPicture, kNoParent, "Interrupted: quit the program?", "Interrupt", kYes,
                                     kNo, 0, nullptr, nullptr, nullptr, nullptr, 2, 1, 0, nullptr);
  if (chosen == kYesButton) vgs_quit();
}

}  // namespace dv
