#include "db/engine/file/data_file.h"

#include <gmock/gmock.h>

#include "support/files.h"

namespace dv {
namespace {

// Large enough to be mapped; the file is sparse.
constexpr int64_t kLarge = int64_t{16} << 20;

struct Read {
  int64_t offset;
  size_t size;
};

std::string read(const DataFile& file, Read at) {
  std::string bytes(at.size, '?');
  bytes.resize(file.read(at.offset, bytes.data(), at.size, DataFile::Reading::scattered).count);
  return bytes;
}

// What reads give after a write at 100, after a truncation to 1000, and after a write behind that at 3000.
std::vector<std::string> reads_after_changes(bool mapped) {
  {
    const platform::File made = *platform::File::open("t", {.access = platform::Access::read_write, .create = true});
    EXPECT_TRUE(made.truncate(kLarge));
  }
  DataFile file = *diOpenFile("t", platform::Access::read_write, WhenOpen::accept);
  if (mapped) file.map_for_reading(kLarge);
  std::vector<std::string> seen;
  EXPECT_TRUE(file.write(100, "abc", "test"));
  for (const Read at : {Read{99, 5}, Read{kLarge - 4, 8}}) seen.push_back(read(file, at));
  EXPECT_TRUE(file.truncate(1000));
  for (const Read at : {Read{995, 10}, Read{1000, 4}}) seen.push_back(read(file, at));
  EXPECT_TRUE(file.write(3000, "xyz", "test"));
  for (const Read at : {Read{995, 10}, Read{2999, 5}}) seen.push_back(read(file, at));
  return seen;
}

TEST(DataFileTest, AMappedFileReadsAsTheFileDoesThroughWritesAndTruncations) {
  const test::TempFolder folder;
  const std::string zeros(10, '\0');
  const std::vector<std::string> expected{std::string("\0abc\0", 5), zeros.substr(0, 4), zeros.substr(0, 5), "", zeros,
                                          std::string("\0xyz", 4)};
  EXPECT_EQ(reads_after_changes(false), expected);
  EXPECT_EQ(reads_after_changes(true), expected);
}

std::vector<int> others_of(const DataFile& file) {
  std::vector<int> descriptors;
  for (const platform::Handle other : other_handles_of(file.handle())) descriptors.push_back(other.descriptor());
  return descriptors;
}

// A file made here is told from the others by its identity, once something asks, as any other open file is.
TEST(DataFileTest, AFileMadeHereIsKnownForTheFileItIs) {
  const test::TempFolder folder;
  const platform::OpenMode exclusive_create{.access = platform::Access::read_write, .create = true, .exclusive = true};
  DataFile made =
      DataFile::made_here(*platform::File::open("made", exclusive_create), "made", platform::Access::read_write);
  const DataFile other =
      DataFile::made_here(*platform::File::open("other", exclusive_create), "other", platform::Access::read_write);
  EXPECT_EQ(diOpenFile("made", platform::Access::read_write, WhenOpen::refuse).error(), EBUSY);
  DataFile again = *diOpenFile("made", platform::Access::read_write, WhenOpen::accept);
  EXPECT_THAT(others_of(again), testing::ElementsAre(made.number()));
  EXPECT_THAT(others_of(made), testing::ElementsAre(again.number()));
  EXPECT_THAT(others_of(other), testing::IsEmpty());
  EXPECT_EQ(made.id(), again.id());
  EXPECT_NE(made.id(), other.id());
  EXPECT_TRUE(made.is_still_named());
  EXPECT_FALSE(made.is_at("other"));
  EXPECT_TRUE(made.close());
  EXPECT_THAT(others_of(again), testing::IsEmpty());
}

}  // namespace
}  // namespace dv
