#include <gmock/gmock.h>

#include "support/child.h"
#include "support/runtime.h"

namespace dv {
namespace {

using testing::HasSubstr;

TEST(Raise, TracesAreSilentInTheHandlerAndBackAfterANestedError) {
  call("errorblock", make_block([](Block&) -> Value {
         EXPECT_EQ(DvDebugMask2, 0u);
         return error_nesting() == 1 ? vgs_rte(Err::argument_value, "inner") : vgs_nil;
       }));
  const ScopedValue tracing(DvDebugMask2, 1);
  testing::internal::CaptureStderr();
  vgs_rte(Err::argument_type, "outer");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n***RTE 312 (2 outer)\n");
  EXPECT_EQ(DvDebugMask2, 1u);
  EXPECT_EQ(vgs_lastRte, Err::argument_value);
}

TEST(Raise, ANumberOutsideTheTableHasNoText) {
  const ScopedValue developing(report_threshold, RP_DEVELOP);
  test::ErrorLog log;
  for (const int number : {-1, 999, INT32_MAX}) {
    call("_rt_error", number, "odd");
    EXPECT_EQ(log.last().description, "???;odd");
    EXPECT_EQ(log.take(), std::vector{number});
  }
}

TEST(Raise, AHandlerThatKeepsFailingEndsTheProgram) {
  const test::Outcome outcome = test::run_in_child([] {
    call("errorblock", make_block([](Block&) -> Value {
           trace("%d", error_nesting());
           return vgs_rte(Err::argument_value, "again");
         }));
    vgs_rte(Err::argument_type, "first");
    return 0;
  });
  EXPECT_EQ(outcome.err,
            "12345errors nested too deeply: error 313 (again) was raised while 5 others were being handled\n");
  EXPECT_EQ(outcome.exit_code, 3);
}

TEST(Raise, ABreakOutsideASequenceEndsTheProgram) {
  const test::Outcome outcome = test::run_in_child([]() -> int {
    call("errorblock", make_block([](Block& block) -> Value {
           trace("%s", get(block.param(0), "description").string().c_str());
           return {};
         }));
    break_sequence();
  });
  EXPECT_THAT(outcome.err, HasSubstr("BREAK unexpected;Break without a BEGIN SEQUENCE"));
  EXPECT_EQ(outcome.exit_code, 2);
}

}  // namespace
}  // namespace dv
