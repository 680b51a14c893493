// The form of construction with a point and a dimension, which needs an object of a class named "Dimension".
#include <gtest/gtest.h>

#include "core/eval/evaluator.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

constexpr Ivar kWidth{"width"}, kHeight{"height"};

DV_CLASS(Dimension, t_dimension) {
  c.exported(kWidth).exported(kHeight).method(
      "init",
      [](Method& m) {
        m.self[kWidth] = m.args[1];
        m.self[kHeight] = m.args[2];
      },
      2);
}

std::string shown(const char* expression) { return show(exp_eval(expression)); }

TEST(BoxGroupObjectForm, SpansThePointAndTheDimension) {
  EXPECT_EQ(
      shown("{g := _BOXGROUPNEW(NIL, 4, POINTNEW(10, 20), T_DIMENSION(30, 5)), g:top, g:left, g:bottom, g:right}"),
      "{OBJECT, 20, 10, 25, 40}");
}

TEST(BoxGroupObjectForm, LeavesTheEdgesUnsetAfterARefusedPoint) {
  exp_eval("DV_SET('developer', .F.)");
  EXPECT_EQ(shown("{g := _BOXGROUPNEW(NIL, 4, T_DIMENSION(1, 1), T_DIMENSION(30, 5)), g:bottom, g:right}"),
            "{OBJECT, 0, 0}");
}

}  // namespace
}  // namespace dv::test
