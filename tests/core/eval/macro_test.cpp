#include "core/eval/macro.h"

#include <gmock/gmock.h>

#include "support/runtime.h"

namespace dv::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

TEST(Macro, SubstitutesOutsideQuotes) {
  declare_public("x") = "abc";
  declare_public("nested") = "<&x>";
  declare_public("n") = 5;
  const std::pair<const char*, const char*> cases[] = {
      {"&x.def &X def &x..", "abcdef abc def abc."},
      {"&nested&x", "<abc>abc"},
      {"a & b &. &", "a & b &. &"},
      {"&y. &n", "&y. &n"},
      {"\"&x\" '&x' `&x' \"'\" &x", "\"&x\" '&x' `&x' \"'\" abc"},
      {"[&x] a[&x] [&x]", "[&x] a[abc] [&x]"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(rt_expand(text, UnknownMacro::keep), expected);
}

TEST(Macro, RefusesWhatItCannotSubstitute) {
  ErrorLog log;
  EXPECT_EQ(rt_expand("1 + &y", UnknownMacro::refuse), std::nullopt);
  EXPECT_THAT(log.entries.at(0).description, EndsWith("'y' in macro evaluation of '1 + &y'"));

  declare_public("big") = std::string(kMaxExpansion, 'x');
  EXPECT_EQ(rt_expandName("&big").size(), kMaxExpansion);
  EXPECT_EQ(rt_expandTmp("&big!"), vgs_errval);
  EXPECT_EQ(show(rt_expandValue(Value(1))), "\"\"");
  EXPECT_THAT(log.take(), ElementsAre(307, 315, 312));
}

TEST(Macro, AnEndlessSubstitutionIsReportedOnce) {
  ErrorLog log;
  declare_public("twice") = "&twice&twice";
  EXPECT_EQ(rt_expand("a&twice.b", UnknownMacro::refuse), "ab");
  EXPECT_THAT(log.take(), ElementsAre(314));
}

}  // namespace
}  // namespace dv::test
