#include <gtest/gtest.h>

#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "db/engine/lock/primitives.h"
#include "support/files.h"

namespace dv::test {
namespace {

// A read lock on a descriptor opened for writing fails with EBADF, which another moment may not mend but does not rule
// out either: a waiting request goes on trying until the limit of its own waiting.
TEST(LockPrimitives, AWaitingRequestGoesOnThroughAnyButTheFinalErrors) {
  const TempFolder folder;
  write_file("table", "");
  const auto file = platform::File::open("table", {.access = platform::Access::write});
  ASSERT_TRUE(file);
  variable("_aglobsetting")[gset::lock_retry_ms] = 100;  // the limit of the waiting
  const Stopwatch waiting;
  EXPECT_EQ(vgsFCNTLlock(LockCommand::set_and_wait, LockType::read, {0, 1}, *file).error(), EBADF);
  EXPECT_GE(waiting.milliseconds(), 100);
  EXPECT_EQ(lock_settings.iLockErrno, EBADF);
}

}  // namespace
}  // namespace dv::test
