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

}  // namespace
}  // namespace dv
