#include <gtest/gtest.h>

#include "core/startup/program.h"
#include "platform/console.h"
#include "platform/signals.h"
#include "support/isolation.h"

// Every test runs in the basic mode. With no input to be had, an error that a test does not expect is shown and ends
// the test.
int main(int argc, char** argv) {
  using namespace dv::platform;
  testing::InitGoogleTest(&argc, argv);
  if (const auto nothing = File::open("/dev/null")) (void)redirect(kStandardInput, *nothing);
  dv::start_runtime(1, argv, {.module_name = "unit_tests", .core_dump = true});
  on_signal(Signal::interrupt, default_signal_action);
  testing::UnitTest::GetInstance()->listeners().Append(dv::test::state_restorer());
  return RUN_ALL_TESTS();
}
