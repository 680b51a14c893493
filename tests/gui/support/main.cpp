#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>

#include "core/startup/program.h"
#include "platform/console.h"
#include "platform/signals.h"

// The tests run on the toolkit's offscreen platform unless told otherwise, also when listed.
int main(int argc, char** argv) {
  using namespace dv::platform;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  if (const auto nothing = File::open("/dev/null")) (void)redirect(kStandardInput, *nothing);
  dv::start_runtime(1, argv, {.module_name = "gui_tests", .core_dump = true});
  on_signal(Signal::interrupt, default_signal_action);
  static int toolkit_argc = 1;
  QApplication application(toolkit_argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  return RUN_ALL_TESTS();
}
