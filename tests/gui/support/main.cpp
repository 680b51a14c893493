#include <gtest/gtest.h>

#include <cstdlib>

#include "core/startup/program.h"
#include "core/status.h"
#include "gui/layer/flat/application.h"
#include "platform/console.h"
#include "platform/signals.h"

// The runtime starts in the basic mode; then the toolkit starts as GUI mode would start it, on the offscreen platform
// and with a runtime folder of the build's unless told otherwise, also when the tests are only listed.
int main(int argc, char** argv) {
  using namespace dv::platform;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("XDG_RUNTIME_DIR", DV_GUI_RUNTIME, 0);
  testing::InitGoogleTest(&argc, argv);
  if (const auto nothing = File::open("/dev/null")) (void)redirect(kStandardInput, *nothing);
  dv::start_runtime(1, argv, {.module_name = "gui_tests", .core_dump = true});
  on_signal(Signal::interrupt, default_signal_action);
  dv::vgsRuntimeStatus._GlobAppInit = dv::kNoIoMode;
  if (dv::DVGUIapplicCreate(1, argv) == 0) return EXIT_FAILURE;
  return RUN_ALL_TESTS();
}
