// What a Get takes from a PICTURE. picture.cases covers plain formatting.
#include "builtins/picture/picture.h"

#include <gtest/gtest.h>

#include <random>

#include "core/date/date.h"
#include "core/runtime.h"

namespace dv {
namespace {

TEST(Picture, MakesEditBuffersAndMasks) {
  const ScopedValue mode(sgflag, FormatMode::get_buffer);
  const Value date = make_date(vgsDMY2Date(5, 3, 2014));
  const struct {
    Value value;
    std::string_view picture, text, mask;
    int scroll_width = 0;
  } cases[] = {
      {"abcd", "@! XXXXXX", "ABCD", "XXXX"},
      {"abcdefgh", "@S5", "abcdefgh", "XXXXXXXX", 5},
      {"abcd", "!^", "Abcd", "!\1XX", 2},
      {"12345", "@R 99-99", "12-345", "99\00299X", 5},
      {"12", "@R 99-99", "12", "99"},
      {234, "9,999", " ,234", "#,###"},
      {-1.5, "@E 999.99", "- 1,50", "###.##"},
      {12345, "9,999", "12345", "#####"},
      {date, "@E", "05/03/14", "\5\5\3\6\6\3\7\7"},
      {true, "@K", "T", "L"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    const PicturedText out = dvi_picture(c.value, c.picture);
    EXPECT_EQ(out.result, PictureResult::applied);
    EXPECT_EQ(out.text, c.text);
    EXPECT_EQ(out.mask, c.mask);
    EXPECT_EQ(out.options.scroll_width, c.scroll_width);
  }
}

TEST(Picture, HandsAGetItsFunctionLetters) {
  const ScopedValue mode(sgflag, FormatMode::get_display);
  const PicturedText out = dvi_picture("secret", "@kPQS3C XXXX");
  EXPECT_EQ(out.functions, "kP\1S3\1");
  EXPECT_EQ(out.text, "sec");
  EXPECT_TRUE(out.options.password);
  EXPECT_EQ(dvi_picture("", "@!").result, PictureResult::not_applied);
  EXPECT_EQ(dvi_picture(make_array(), "@!").result, PictureResult::no_text_form);
}

TEST(Picture, ReportsWhatANumberDidToItsTemplate) {
  const struct {
    std::string pattern;
    SayResult result;
    std::string_view corrected;
  } cases[] = {
      {"99999", SayResult::formatted, "99999"},
      {"99.99.9", SayResult::several_points, "99#99.9"},
      {"99999.9,9", SayResult::comma_in_decimals, "99999.9#9"},
      {"9,99", SayResult::overflow, "9,99"},
      {"9,999", SayResult::literals_dropped, "9#999"},
  };
  for (auto c : cases) {
    std::string text;
    EXPECT_EQ(dvi_say_default(12345, c.pattern, text), c.result) << c.corrected;
    EXPECT_EQ(c.pattern, c.corrected);
  }
}

TEST(Picture, AnyPictureGivesAMaskAsLongAsItsText) {
  constexpr std::string_view kAlphabet = "@ 999##.,$*!()BCDEFRSTXYZLN^_~-/5";
  const Value values[] = {"a1 y", 0, -7, 123456.789, -1e300, true, make_date(0), make_date(735000)};
  std::mt19937 random(1);
  for (int round = 0; round < 20000; ++round) {
    std::string picture = round % 2 ? "@" : "";
    for (int n = random() % 12; n > 0; --n) picture += kAlphabet[random() % kAlphabet.size()];
    const ScopedValue mode(sgflag, static_cast<FormatMode>(random() % 3));
    const PicturedText out = dvi_picture(values[random() % std::size(values)], picture);
    const bool has_mask = sgflag != FormatMode::plain && out.result == PictureResult::applied;
    ASSERT_EQ(out.mask.size(), has_mask ? out.text.size() : 0) << picture;
  }
}

}  // namespace
}  // namespace dv
