#include "core/trace/onlookers.h"

#include <gtest/gtest.h>

#include <string>

#include "core/memory/allocator.h"
#include "core/trace/trace.h"

namespace dv {
namespace {

struct Onlooker {
  const char* name;
  Onlookers block;
};
const Onlooker kOnlookers[] = {
    {"records", {.masks = {0x100, 0, 0}}},
    {"links", {.masks = {0, 0, 0x100}}},
    {"temporaries", {.masks = {0, 0x08000000, 0}}},
    {"calls", {.masks = {0x10000000, 0, 0}}},
    {"returns", {.masks = {0x40000000, 0, 0}}},
    {"allocations", {.masks = {0, 0, 0x400}}},
    {"methods", {.masks = {0x02, 0, 0}}},  // a trace that no fast layer hides
    {"log", {.allocation_log = true}},
    {"diagnosis", {.memory_diagnosis = true}},
    {"general", {.masks = {1u << 31, 1u << 31, 1u << 31}}},
};

// Each question is answered yes by everyone who would see what its layer skips, and by the onlooker who writes
// nothing; by nobody else. Only the question of a message to a driver, and that of a built-in, see any trace at all.
TEST(Onlookers, EachQuestionIsAnsweredByThoseWhoWouldSeeWhatItsLayerSkips) {
  struct Case {
    Looking what;
    const char* seers;
  };
  for (const Case c : {
           Case{Looking::any_trace, "records links temporaries calls returns allocations methods general"},
           Case{Looking::anyone, "records links temporaries calls returns allocations methods log diagnosis general"},
           Case{Looking::records_made, "records log general"},
           Case{Looking::holders, "records links general"},
           Case{Looking::shared_holders, "links general"},
           Case{Looking::records_freed, "records links log general"},
           Case{Looking::temporaries, "records links temporaries log general"},
           Case{Looking::blocks, "allocations diagnosis general"},
           Case{Looking::tasks, "calls returns general"},
           Case{Looking::frame_ends, "records temporaries returns general"},
       }) {
    std::string seen;
    for (const Onlooker& o : kOnlookers) {
      const ScopedValue on(onlookers, o.block);
      if (looks_on(c.what)) seen += seen.empty() ? o.name : " " + std::string(o.name);
    }
    const ScopedValue nobody(onlookers, {});
    EXPECT_FALSE(looks_on(c.what)) << c.seers;
    EXPECT_EQ(seen, c.seers);
  }
}

// The questions that name every mask see a bit at either end of each.
TEST(Onlookers, EveryMaskIsSeenWhereItLies) {
  const ScopedValue nobody(onlookers, {});
  for (uint32_t* mask : {&DvDebugMask, &DvDebugMask2, &DvDebugMask3}) {
    for (const uint32_t bit : {1u, 0x80000000u}) {
      const ScopedValue on(*mask, bit);
      EXPECT_TRUE(looks_on(Looking::any_trace)) << bit;
      EXPECT_TRUE(looks_on(Looking::anyone)) << bit;
    }
  }
  const ScopedValue logging(logging_allocations, true);
  EXPECT_FALSE(looks_on(Looking::any_trace));
}

}  // namespace
}  // namespace dv
