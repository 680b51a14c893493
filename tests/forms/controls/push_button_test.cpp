// What only compiled code can reach of a push button: the native control that its hit test needs.
#include <gtest/gtest.h>

#include "core/eval/evaluator.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

TEST(PushButton, HitsItsCellsAndItsEdgesOnceItHasANativeControl) {
  const Value button = exp_eval("b := _PUSHBUTTO(3, 10, 'OK')");
  button[Ivar("internal")] = 1;
  // row, column: the answer
  const struct {
    int row, col, hit;
  } kPoints[] = {{3, 10, -2049}, {4, 14, -2049}, {3, 12, -2049}, {2, 10, 0}, {3, 15, 0}, {3, 9, 0}, {5, 10, 0}};
  for (const auto& point : kPoints) {
    EXPECT_EQ(send(button, "hittest", point.row, point.col).integer_or(99), point.hit)
        << point.row << ", " << point.col;
  }
  EXPECT_EQ(send(button, "hittest", -1, 10).integer_or(99), 0);
}

}  // namespace
}  // namespace dv::test
