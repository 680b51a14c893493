#include "platform/mapping.h"

#include <gmock/gmock.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "support/child.h"
#include "support/files.h"

namespace dv::platform {
namespace {

constexpr std::int64_t kPage = 4096;

class MappedViewTest : public testing::Test {
 protected:
  // A file of `size` bytes, all 'a', through two descriptors of its own.
  void make(std::int64_t size) {
    writer_ = *File::open("f", {.access = Access::read_write, .create = true});
    ASSERT_TRUE(writer_.write_at(0, std::string(static_cast<size_t>(size), 'a')).moved(static_cast<size_t>(size)));
    reader_ = *File::open("f");
  }

  std::string copied(MappedView& view, std::int64_t offset, size_t size) {
    std::string bytes(size, '?');
    return view.copy(offset, bytes.data(), size) ? bytes : "(refused)";
  }

  test::TempFolder folder_;
  File writer_, reader_;
};

TEST_F(MappedViewTest, ShowsWritesAtOnceAndKeepsWithinWhatTheFileHolds) {
  make(3 * kPage);
  MappedView view = MappedView::of(reader_, 3 * kPage);
  ASSERT_FALSE(view.is_empty());
  ASSERT_TRUE(writer_.write_at(kPage - 2, "wxyz").moved(4));
  EXPECT_EQ(copied(view, kPage - 3, 6), "awxyza");

  const struct {
    std::int64_t offset;
    size_t size;
    const char* expected;
  } cases[] = {
      {3 * kPage - 2, 2, "aa"}, {3 * kPage - 1, 2, "(refused)"}, {3 * kPage, 0, ""}, {3 * kPage + 1, 0, "(refused)"},
      {-1, 1, "(refused)"},
  };
  for (const auto& c : cases) EXPECT_EQ(copied(view, c.offset, c.size), c.expected) << c.offset;

  view.shorten(kPage + 10);
  EXPECT_EQ(copied(view, kPage + 8, 2), "aa");
  EXPECT_EQ(copied(view, kPage + 8, 3), "(refused)");
  view.shorten(2 * kPage);  // it never grows again
  EXPECT_EQ(copied(view, kPage + 8, 3), "(refused)");
}

TEST_F(MappedViewTest, AFileCutBehindItsBackIsRefusedInsteadOfFaulting) {
  make(4 * kPage);
  MappedView view = MappedView::of(reader_, 4 * kPage);
  ASSERT_EQ(copied(view, 3 * kPage, 2), "aa");
  ASSERT_TRUE(writer_.truncate(kPage));
  EXPECT_EQ(copied(view, 3 * kPage, 2), "(refused)");
  // It has given up, also on what the file still holds.
  EXPECT_EQ(copied(view, 0, 2), "(refused)");
  EXPECT_TRUE(view.is_empty());
}

// As under a sanitizer, or in a program that had its own handler.
TEST_F(MappedViewTest, ABusErrorOutsideACopyStillReachesTheHandlerThatWasThereBefore) {
  constexpr int kHandled = 42;
  const auto outcome = test::run_in_child([this] {
    struct sigaction earlier {};
    earlier.sa_handler = [](int) { ::_exit(kHandled); };
    ::sigaction(SIGBUS, &earlier, nullptr);
    make(2 * kPage);
    MappedView view = MappedView::of(reader_, 2 * kPage);
    const auto* stray =
        static_cast<const volatile char*>(::mmap(nullptr, 2 * kPage, PROT_READ, MAP_SHARED, reader_.descriptor(), 0));
    if (view.is_empty() || copied(view, kPage, 1) != "a" || !writer_.truncate(0)) return 1;
    if (copied(view, kPage, 1) != "(refused)") return 2;
    return static_cast<int>(stray[kPage]);
  });
  EXPECT_EQ(outcome.exit_code, kHandled);
}

TEST_F(MappedViewTest, MovesAndNothingIsMappedOfAnEmptyFile) {
  make(kPage);
  EXPECT_TRUE(MappedView::of(reader_, 0).is_empty());
  MappedView view = MappedView::of(reader_, kPage);
  MappedView moved = std::move(view);
  EXPECT_TRUE(view.is_empty());
  EXPECT_EQ(copied(moved, 0, 1), "a");
  moved.release();
  EXPECT_EQ(copied(moved, 0, 1), "(refused)");
}

}  // namespace
}  // namespace dv::platform
