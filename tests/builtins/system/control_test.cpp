#include <gtest/gtest.h>

#include "builtins/system/event_names.h"
#include "core/runtime.h"
#include "platform/clock.h"
#include "platform/system.h"

namespace dv {
namespace {

TEST(System, AnExactVariableNameComesFirst) {
  platform::set_env("DV_TWIN", "upper");
  platform::set_env("dv_twin", "lower");
  EXPECT_EQ(call("getenv", "dv_twin").text(), "lower");
  EXPECT_EQ(call("getenv", "DV_TWIN").text(), "upper");
}

TEST(System, APauseLastsItsWholeTime) {
  const int64_t start = platform::steady_ms();
  call("sleepms", 120);
  EXPECT_GE(platform::steady_ms() - start, 120);
}

TEST(System, EventNames) {
  EXPECT_EQ(vgs_eventName(28), "28=ShowMaximized");
  EXPECT_EQ(vgs_eventName(29), "29");
  EXPECT_EQ(vgs_eventName(38), "38=ApplicationPaletteChange");
}

}  // namespace
}  // namespace dv
