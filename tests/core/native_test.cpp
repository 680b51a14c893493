#include <gmock/gmock.h>

#include "core/native/extension.h"
#include "core/native/parcheck.h"
#include "support/runtime.h"

namespace dv {
namespace {

TEST(NativeCall, StoresIntoArgumentsAndTheirElements) {
  const Held plain;
  const Held nested(array_of(0, array_of(1, 2, 3)));
  Passed passed(by_ref(plain), by_ref(nested));
  {
    const NativeCall served(passed);
    EXPECT_TRUE(_xstore_date("20141231", 1));
    EXPECT_TRUE(_xstore_char("x", 2, {2, 3}));
    EXPECT_FALSE(_xstore_int(9, 2, {2, 4}));
    EXPECT_FALSE(_xstore_int(9, 2, {2}));
    EXPECT_FALSE(_xstore_int(9, 3));
  }
  EXPECT_FALSE(_xstore_int(9, 1));
  EXPECT_EQ(test::show(array_of(plain, nested)), R"({d:20141231, {0, {1, 2, "x"}}})");
}

TEST(ParameterCheck, FlagWordsChooseTheReaction) {
  const struct {
    unsigned flag_word;
    ParResult missing, wrong;
    std::vector<int> errors;
  } cases[] = {{11, kParUse, kParUse, {316, 312}}, {20, kParDefault, kParDefault, {}},
               {27, kParUse, kParReturn, {316}},   {28, kParDefault, kParReturn, {}},
               {31, kParReturn, kParReturn, {}},   {267, kParReturn, kParReturn, {316, 312}}};
  test::ErrorLog errors;
  Passed passed(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag_word);
    EXPECT_EQ(vgs_parcheck(passed, 0, "IiNF", c.flag_word), kParUse);
    EXPECT_EQ(vgs_parcheck(passed, 1, "CEMV", c.flag_word), c.missing);
    EXPECT_EQ(vgs_parcheck(passed, 0, "CEMV", c.flag_word), c.wrong);
    EXPECT_EQ(errors.take(), c.errors);
  }
}

}  // namespace
}  // namespace dv
