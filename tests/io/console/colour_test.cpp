#include <gtest/gtest.h>

#include "core/settings.h"
#include "core/status.h"
#include "io/console/colour/color_string.h"
#include "io/console/colour/rgb_table.h"
#include "support/runtime.h"

namespace dv {
namespace {

using test::show;

constexpr Ivar kColors{"colors"};

// A screen that keeps whatever colour it is sent.
DV_CLASS(_ColorKeeper, _keepernew) {
  c.variable(kColors, Type::nil, "W/N,N/W,N/N,N/N,N/W")
      .method("init", [](Method&) {})
      .method("setcolor", [](Method& m) {
        const Value old = snapshot(m.self[kColors]);
        if (m.args.count() > 1) m.self[kColors] = m.args[1];
        return old;
      });
}

class Colour : public testing::Test {
  const Held screen_{call("_keepernew")};
  const ScopedValue<DVvar*> std_io_{vgsRuntimeStatus._oStdIO, screen_};
  const ScopedValue<IoMode> mode_{vgsRuntimeStatus._GlobAppInit, kTerminalMode};
};

TEST_F(Colour, NamesBecomeCanonicalLettersAndAttributes) {
  EXPECT_EQ(vgsColorSpecLetters("gb+/rgb, 12/x,*+w/gr*+,u,", false), "BG+/W,R+/N,W+/GR,U,");
  EXPECT_EQ(vgsColorSpecLetters("U/N", true), "/N");
  for (int attribute = 0; attribute < 256; ++attribute) EXPECT_EQ(vgsColor2Attr(vgsAttr2Color(attribute)), attribute);
  EXPECT_EQ(vgsColor2Attr("+w/1,N/W"), 31);
  EXPECT_EQ(vgsAttr2Color(256), "");
}

TEST_F(Colour, OnlyGuiModeNamesColoursExactly) {
  EXPECT_EQ(color_name_of({1, 2, 3}), "N");
  vgsRuntimeStatus._GlobAppInit = kGuiMode;
  EXPECT_EQ(color_name_of({1, 2, 3}), "#010203");
  EXPECT_EQ(color_name_of({220, 220, 220}), "W");
}

TEST_F(Colour, MalformedHexTextsAreWarnedAbout) {
  const ScopedValue develop(report_threshold, RP_DEVELOP);
  test::ErrorLog log;
  EXPECT_EQ(vgsRgb2ColorLetter("#ff80"), "");
  EXPECT_EQ(vgsRgb2ColorLetter("#FF80G0"), "");
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_TRUE(log.entries[0].description.ends_with("wrong size of RGB triplet '#FF80'"));
  EXPECT_TRUE(log.entries[1].description.ends_with("wrong hexa digit in RGB triplet '#FF80G0'"));
}

TEST_F(Colour, SetColorCleansWhatItSends) {
  const std::pair<Value, std::string_view> cases[] = {
      {-31, R"("W+/B")"}, {300, "300"}, {"['W+/B']", R"("W+/B")"}, {"  ", R"("")"}};
  for (const auto& [given, sent] : cases) {
    call("setcolor", given);
    EXPECT_EQ(show(call("setcolor")), sent);
  }
}

TEST_F(Colour, GetColoursFollowIntensityAndLeaveTheCurrentOnes) {
  call("setcolor", "w/b, r/g");
  EXPECT_EQ(call("setcol2get", "W/N,N/W,,,W+/B").text(), "W+/B,N/W");
  EXPECT_EQ(call("setcol2get").text(), "R/G,R/G");
  const ScopedValue dull(flags.intensity, false);
  EXPECT_EQ(call("setcol2get").text(), "W/B,W/B");
}

TEST_F(Colour, AControlKeepsItsOwnColoursUntilTheProgramChoosesSome) {
  const int numbers[] = {5, 2, 1};
  EXPECT_EQ(control_colors("", numbers, "R,G,B,R,G"), "R,G,B,R,G");
  EXPECT_EQ(control_colors({}, numbers, "W/N,W+/N"), "W/N,W+/N,W/N");
  call("setcolor", "GR+/B,N/N,N/N,N/N,B/W");
  EXPECT_EQ(control_colors("", numbers, "R"), "B/W,GR+/B,GR+/B");
}

TEST_F(Colour, ObjectsClampAndIgnoreComponents) {
  const Value color = call("_tcolornew", 300, -5, "x");
  EXPECT_EQ(show(send(color, "rgb", 7)), "{255, 0, 0}");
  put(color, "blue", 128);
  put(color, "red", "x");
  EXPECT_EQ(show(send(color, "rgb", array_of(array_of(1, 2, 3), array_of(4, 5, 6)))), "{7, 0, 128}");
  EXPECT_EQ(show(send(color, "rgb")), "{1, 2, 3}");
  EXPECT_EQ(color_string_of(color), "N");
}

TEST_F(Colour, APairSharesItsColourObjects) {
  const Value color = call("_colornew");
  const Value pair = call("_tcolorpai", color);
  put(color, "green", 255);
  EXPECT_EQ(color_string_of(pair), "G+/W+");
  put(pair, "background", array_of(255, 0, 0));
  EXPECT_EQ(color_string_of(pair), "G+/N");
}

TEST_F(Colour, ObjectsNeedARunningMode) {
  vgsRuntimeStatus._GlobAppInit = kNoIoMode;
  test::ErrorLog log;
  call("_colornew");
  call("_colorpair");
  EXPECT_EQ(log.take(), (std::vector{338, 338}));
}

}  // namespace
}  // namespace dv
