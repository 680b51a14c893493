#include "core/global_settings.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "core/variable/declarations.h"
#include "support/runtime.h"

namespace dv {
namespace {

using test::show;

TEST(GlobalSettings, AnElementCountsOnlyWithTheExpectedType) {
  declare_public("_aGlobSetting") = array_of(10, "10", array_of(1), Value());
  EXPECT_EQ(show(array_of(call("_globsetti", 1, 3), call("_globsetti", 2, 3), call("_globsetti", 0, 3),
                          call("_globsetti", 5, 3))),
            "{10, 3, 3, 3}");
  EXPECT_EQ(show(array_of(call("_globsetti", 3, 0, "au"), call("_globsetti", 4, 0, "au"))), "{{1}, NIL}");
  EXPECT_EQ(vgsGlobSettingI(1, 3), 10);
  EXPECT_EQ(vgsGlobSettingC(1, "none"), "none");
  EXPECT_FALSE(vgsGlobSettingL(1, false));
}

TEST(GlobalSettings, AReleasedArrayGivesTheDefaults) {
  test::ErrorLog errors;
  declare_public("_aGlobSetting") = array_of(10);
  EXPECT_EQ(show(call("_globsetti", 1, 3)), "10");
  release_var("_aGlobSetting", true);
  EXPECT_EQ(show(call("_globsetti", 1, 3)), "3");
  EXPECT_THAT(errors.take(), ::testing::IsEmpty());
}

TEST(GlobalSettings, RangesMarkDoubleByteCodes) {
  const Value all = declare_public("_aGlobSetting") = make_array(gset::kCount);
  all[gset::lead_byte_ranges] = array_of(array_of(129, 159), array_of(200, 100), array_of(0, 10), array_of(254, 255));
  all[gset::trail_byte_ranges] = array_of(64, 65);
  vgs_initCharClasses();
  EXPECT_EQ(std::ranges::count(lead_bytes, true), 33);
  EXPECT_EQ(std::ranges::count(trail_bytes, true), 2);
}

TEST(DebugMasks, AreTestedInPairs) {
  const ScopedValue mask(DvDebugMask2, 0x80000000);
  EXPECT_TRUE(call("dvdebugmas", 1, 8, 2, "0X80000000").is_true());
  EXPECT_FALSE(call("dvdebugmas", 2, "80000000", 2, "0x180000000", 3, -1, 2).is_true());
}

}  // namespace
}  // namespace dv
