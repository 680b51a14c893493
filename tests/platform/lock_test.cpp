#include "platform/lock.h"

#include <gtest/gtest.h>

#include "support/child.h"
#include "support/files.h"

namespace dv::platform {
namespace {

using enum LockKind;

File open_table() { return *File::open("table", {.access = Access::read_write, .create = true}); }

class LockTest : public testing::Test {
 protected:
  // How the first ten bytes look to everyone else: "x" exclusive, "s" shared, "." free.
  static std::string seen_by_others() {
    const File observer = *File::open("table");
    std::string picture;
    for (int offset = 0; offset < 10; ++offset) {
      const auto found = *conflicting_lock(observer, {offset, 1}, exclusive);
      picture += !found ? '.' : found->kind == exclusive ? 'x' : 's';
    }
    return picture;
  }

  test::TempFolder folder_;
  File file_ = open_table();
};

TEST_F(LockTest, AnotherProcessIsRefusedEvenAfterTheHolderClosedASecondDescriptor) {
  ASSERT_TRUE(lock(file_, {100, 10}, exclusive));
  ASSERT_TRUE(open_table().close());
  const auto attempt = [] { return lock(open_table(), {105, 5}, shared).error(); };
  EXPECT_EQ(test::run_in_child(attempt).exit_code, EAGAIN);
  ASSERT_TRUE(unlock(file_, {100, 10}));
  EXPECT_EQ(test::run_in_child(attempt).exit_code, 0);
}

TEST_F(LockTest, AWaitingRequestIsGrantedWhenTheHolderDies) {
  const test::Event locked;
  const test::Event never;
  test::Child holder([&] {
    const File file = open_table();
    if (lock(file, {0, 1}, exclusive)) locked.notify();
    return never.wait() ? 0 : 1;
  });
  ASSERT_TRUE(locked.wait());
  test::Child waiter([] { return lock(open_table(), {0, 1}, exclusive, Wait::yes).error(); });
  EXPECT_FALSE(can_lock(file_, {0, 1}, shared));
  holder.kill();
  EXPECT_EQ(waiter.wait().exit_code, 0);
}

TEST_F(LockTest, OverlappingRangesOfOneFileKeepEachOtherIntact) {
  ASSERT_TRUE(lock(file_, {3, 2}, exclusive));
  ASSERT_TRUE(lock(file_, {1, 7}, shared));
  EXPECT_EQ(seen_by_others(), ".ssxxsss..");
  ASSERT_TRUE(unlock(file_, {3, 1}));
  EXPECT_EQ(seen_by_others(), ".ssxxsss..") << "a release that matches no held range";
  ASSERT_TRUE(lock(file_, {0, 10}, exclusive));
  ASSERT_TRUE(unlock(file_, {0, 10}));
  EXPECT_EQ(seen_by_others(), ".ssxxsss..");
  ASSERT_TRUE(unlock(file_, {3, 2}));
  EXPECT_EQ(seen_by_others(), ".sssssss..");
  ASSERT_TRUE(unlock_all(file_));
  EXPECT_EQ(seen_by_others(), "..........");
}

TEST_F(LockTest, ARefusedRequestChangesNothing) {
  const File other = open_table();
  ASSERT_TRUE(lock(other, {8, 1}, exclusive));
  ASSERT_TRUE(lock(file_, {3, 1}, exclusive));
  EXPECT_EQ(lock(file_, {0, 10}, shared).error(), EAGAIN);
  EXPECT_EQ(seen_by_others(), "...x....x.");

  ASSERT_TRUE(lock(file_, {3, 1}, shared));
  ASSERT_TRUE(lock(other, {3, 1}, shared));
  EXPECT_EQ(lock(file_, {3, 1}, exclusive).error(), EAGAIN);
  EXPECT_EQ(held_locks(file_), (std::vector<Lock>{{{3, 1}, shared}}));
}

TEST_F(LockTest, NegativeAndOpenEndedLengths) {
  ASSERT_TRUE(lock(file_, {5, -10}, exclusive));
  EXPECT_EQ(seen_by_others(), "xxxxx.....");
  EXPECT_EQ(lock(file_, {0, -1}, exclusive).error(), EINVAL);

  ASSERT_TRUE(file_.truncate(1000));
  ASSERT_TRUE(lock(file_, {0, 0}, shared));
  EXPECT_FALSE(can_lock(open_table(), {10'486'759, 1}, exclusive));
  EXPECT_TRUE(can_lock(open_table(), {10'486'760, 1}, exclusive));
  ASSERT_TRUE(file_.truncate(2000));
  ASSERT_TRUE(unlock(file_, {0, 0}));
  EXPECT_EQ(seen_by_others(), "xxxxx.....");
}

TEST_F(LockTest, AReusedDescriptorNumberStartsWithoutLocks) {
  ASSERT_TRUE(lock(file_, {0, 1}, exclusive));
  ASSERT_TRUE(file_.close());
  EXPECT_TRUE(held_locks(open_table()).empty());
}

}  // namespace
}  // namespace dv::platform
