#include "core/trace/onlookers.h"

#include <gtest/gtest.h>

#include "core/memory/allocator.h"
#include "core/trace/trace.h"

namespace dv {
namespace {

// One bit of any mask, at either end, is seen by both tests; the allocation log by the one that asks for it alone.
TEST(Onlookers, EveryMaskAndTheLogAreSeenWhereTheyLie) {
  const ScopedValue<uint32_t> quiet[] = {{DvDebugMask, 0}, {DvDebugMask2, 0}, {DvDebugMask3, 0}};
  const ScopedValue unlogged(logging_allocations, false);
  EXPECT_FALSE(looks_on(Looking::any_trace_or_log));
  for (uint32_t* mask : {&DvDebugMask, &DvDebugMask2, &DvDebugMask3}) {
    for (const uint32_t bit : {1u, 0x80000000u}) {
      const ScopedValue on(*mask, bit);
      EXPECT_TRUE(looks_on(Looking::any_trace)) << bit;
      EXPECT_TRUE(looks_on(Looking::any_trace_or_log)) << bit;
    }
  }
  const ScopedValue logging(logging_allocations, true);
  EXPECT_FALSE(looks_on(Looking::any_trace));
  EXPECT_TRUE(looks_on(Looking::any_trace_or_log));
}

}  // namespace
}  // namespace dv
