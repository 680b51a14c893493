#include "core/memory/allocator.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/global_setting_ids.h"
#include "core/memory/buffers.h"
#include "core/memory/diagnosis.h"
#include "core/memory/sanitizer.h"
#include "core/trace/trace.h"
#include "core/util/scope.h"
#include "support/child.h"
#include "support/runtime.h"

namespace dv {
namespace {

using ::testing::ContainsRegex;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr size_t kTooMuch = SIZE_MAX - 4;

char* allocate(size_t size) { return static_cast<char*>(Mmalloc(size, "for a test")); }

// What the steps write to standard error, in a process of their own.
std::string errors_of(void (*steps)()) {
  return test::run_in_child([&] { return steps(), 0; }).err;
}

TEST(Allocator, BlocksAreAlignedZeroedAndTerminated) {
  const size_t before = live_block_count();
  char* block = allocate(3);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0);
  EXPECT_EQ(std::string(block, 5), std::string("\0\0\0\0\xA7", 5));
  std::memcpy(block, "abc", 3);
  block = static_cast<char*>(Mrealloc(block, 2, "for a test"));
  EXPECT_STREQ(block, "ab");
  Mfree(block);
  Mfree(nullptr);
  EXPECT_EQ(live_block_count(), before);
}

// Freed small blocks serve later requests. Whatever sizes a block had, it comes back as zeros with its terminator
// and guard, and its whole payload may be written.
TEST(Allocator, AReusedBlockIsZeroedAndWhole) {
  const size_t before = live_block_count();
  for (const size_t first : {1, 20, 25, 200, 238, 300}) {
    char* block = allocate(first);
    std::memset(block, 'x', first);
    block = static_cast<char*>(Mrealloc(block, first + 9, "for a test"));
    std::memset(block, 'y', first + 9);
    Mfree(block);
    for (const size_t next : {first + 9, first, first + 5}) {
      char* again = allocate(next);
      EXPECT_EQ(std::string(again, next + 2), std::string(next, '\0') + std::string("\0\xA7", 2))
          << first << ", " << next;
      std::memset(again, 'z', next);
      Mfree(again);
    }
  }
  EXPECT_EQ(live_block_count(), before);
}

// A freed small block waits for reuse in memory the program still owns, so it may be looked at: nothing it held is
// left when it comes back.
TEST(Allocator, AFreedBlockKeepsNothingOfItsContents) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "freed blocks go straight back to the heap";
  for (const size_t size : {5, 21, 40, 200, 238}) {
    char* block = allocate(size);
    std::memset(block, 's', size);
    Mfree(block);
    EXPECT_EQ(std::string(block, size), std::string(size, '\0')) << size;
    char* again = allocate(size);
    EXPECT_EQ(again, block) << size;
    std::memset(again, 's', size);
    Mfree_cleared(again);
  }
}

// More freed blocks of a size than may wait go back to the heap, and more requests than blocks wait come from it.
// Those that waited, as the first few freed surely did, serve their own size alone: none of them comes back for a
// request of the next size up.
TEST(Allocator, AsManyBlocksAsAProgramHoldsComeBackWhole) {
  constexpr int kMany = 200;
  const size_t before = live_block_count();
  for (const size_t size : {1, 40, 222}) {
    std::vector<char*> blocks;
    for (int i = 0; i < kMany; ++i) blocks.push_back(allocate(size));
    for (char* block : blocks) std::memset(block, 'x', size), Mfree(block);
    const std::set<char*> waited(blocks.begin(), blocks.begin() + 8);
    blocks.clear();
    for (int i = 0; i < kMany; ++i) {
      char* larger = allocate(size + 16);
      EXPECT_FALSE(waited.contains(larger)) << size;
      blocks.push_back(larger);
      blocks.push_back(allocate(size));
      EXPECT_EQ(std::string(blocks.back(), size + 2), std::string(size, '\0') + std::string("\0\xA7", 2)) << size;
    }
    EXPECT_EQ(live_block_count(), before + 2 * kMany);
    for (char* block : blocks) Mfree(block);
  }
  EXPECT_EQ(live_block_count(), before);
}

// A size class keeps 63 blocks, cleared after their headers, and gives them back the last first; one more goes back to
// the heap, and the classes beside it stay empty meanwhile.
TEST(Allocator, ASizeClassKeepsSixtyThreeBlocksAndNoMore) {
  if (!memory::kKeepFreedBlocks) GTEST_SKIP() << "no block waits under AddressSanitizer";
  constexpr size_t kSize = 40, kKept = 63;
  const auto waiting = std::make_unique<memory::SmallBlocks>();
  std::vector<std::vector<char>> memory(kKept + 1, std::vector<char>(memory::SmallBlocks::memory_size(kSize), 'x'));
  for (size_t i = 0; i < kKept; ++i) EXPECT_TRUE(waiting->keep(memory[i].data(), kSize)) << i;
  EXPECT_FALSE(waiting->keep(memory[kKept].data(), kSize));
  EXPECT_EQ(waiting->take(kSize - 16), nullptr);
  EXPECT_EQ(waiting->take(kSize + 16), nullptr);
  for (size_t i = kKept; i-- > 0;) {
    EXPECT_EQ(waiting->take(kSize), memory[i].data()) << i;
    EXPECT_TRUE(std::all_of(memory[i].begin() + sizeof(BlockHeader), memory[i].end(), [](char c) { return c == 0; }));
  }
  EXPECT_EQ(waiting->take(kSize), nullptr);
  EXPECT_EQ(memory[kKept], std::vector<char>(memory[kKept].size(), 'x'));
}

// A block that waited for reuse is traced like one from the heap, when it is taken and when it goes back.
TEST(Allocator, TheAllocationTraceShowsReusedBlocks) {
  Mfree(allocate(40));
  const ScopedValue traced(DvDebugMask3, DvDebugMask3 | 0x400);
  testing::internal::CaptureStderr();
  char* block = allocate(40);
  Mfree(block);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_THAT(trace, HasSubstr(format("-> Mmalloc(40) ret=%p", static_cast<void*>(block))));
  EXPECT_THAT(trace, HasSubstr(format("-> Mfree(%p)", static_cast<void*>(block))));
}

TEST(Allocator, FailureIsReportedByLevelAndKeepsTheOldBlock) {
  test::ErrorLog errors;
  EXPECT_EQ(Mmalloc(kTooMuch, "quietly", ERRTYP_FTL, RP_DEVELOP), nullptr);
  char* block = vgsStrdup("kept");
  EXPECT_EQ(Mrealloc(block, kTooMuch, "for a test", ERRTYP_RTE), nullptr);
  EXPECT_THAT(errors.take(), ElementsAre(301));
  EXPECT_STREQ(block, "kept");
  Mfree(block);
}

TEST(Allocator, AnOverrunEndsTheProgramWithTheFailureCode) {
  const auto overrun = [](std::optional<int> failure_code) {
    return test::run_in_child([&] {
      if (failure_code) variable("_aGlobSetting")[gset::failure_exit_code] = *failure_code;
      char* block = allocate(4);
      block[4] = 'x';
      Mfree(block);
      trace("went on");
      return 0;
    });
  };
  const test::Outcome outcome = overrun(std::nullopt);
  EXPECT_THAT(outcome.err, HasSubstr("MEMORY ERROR: contents/boundary overwritten"));
  EXPECT_THAT(outcome.err, Not(HasSubstr("went on")));
  EXPECT_EQ(outcome.exit_code, 2);
  EXPECT_EQ(overrun(6).exit_code, 6);
}

TEST(Allocator, DiagnosisCatchesAWriteToAReleasedBlock) {
  const std::string err = errors_of([] {
    start_diagnosis(60, "M", nullptr);
    char* block = allocate(4);
    Mfree(block);
    Mfree(allocate(1));
    trace("sound so far");
    block[1] = 'x';
    allocate(1);
  });
  EXPECT_THAT(err, ContainsRegex("sound so far.*contents/boundary overwritten.*a7 78 a7 a7"));
}

TEST(Allocator, DiagnosisLogsAndAcceptsOlderBlocks) {
  const std::string err = errors_of([] {
    char* older = allocate(1);
    start_diagnosis(35, "M", stderr);
    Mfree(Mrealloc(allocate(10), 20, "for a test"));
    Mfree(older);
  });
  EXPECT_THAT(err, ContainsRegex(" 0 M +10 +16 .* 1 FR +20 +0 .* 1 MR +20 +26 .*allocator_test.cpp:"));
  EXPECT_THAT(err, Not(HasSubstr("MEMORY ERROR")));
}

TEST(Allocator, NameBuffersGrowInSteps) {
  int capacity = 0;
  char* buffer = vgsStrBufCopy(nullptr, capacity, "abcdef", 3);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(capacity, 20);
  const std::string name(30, 'n');
  buffer = vgsStrBufCopy(buffer, capacity, name.c_str(), 0);
  EXPECT_EQ(buffer, name);
  EXPECT_EQ(capacity, 40);
  Mfree(buffer);
}

}  // namespace
}  // namespace dv
