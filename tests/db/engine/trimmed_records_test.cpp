// The trimmed copies against a model of what was written: whatever order records are written and rewritten in, longer
// or shorter than before, each copy is its own record's bytes, and only a full set of copies is ever dropped.
#include "db/engine/table/trimmed_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/text/text.h"

namespace dv::test {
namespace {

constexpr size_t kWide = 4112;
constexpr size_t kNarrow = 1000;
constexpr size_t kDropsBelow = size_t{256} * 1024;  // a set this small is never dropped

class Writer {
 public:
  explicit Writer(unsigned seed) : random_(seed) {}

  // A record of the given width: some text of one letter, blanks inside it now and then, and blank padding.
  std::string record(size_t width) {
    std::string bytes(width, ' ');
    const size_t used = pick(0, 1200) < 40 ? 0 : pick(1, std::min<size_t>(width, 1200));
    for (size_t i = 0; i < used; ++i) bytes[i] = pick(0, 9) == 0 ? ' ' : static_cast<char>('a' + pick(0, 25));
    return bytes;
  }

  size_t pick(size_t low, size_t high) { return std::uniform_int_distribution<size_t>(low, high)(random_); }

 private:
  std::mt19937 random_;
};

size_t model_bytes(const std::vector<std::string>& model) {
  size_t bytes = 0;
  for (const std::string& copy : model) bytes += copy.size();
  return bytes;
}

void expect_same(const TrimmedRecords& copies, const std::vector<std::string>& model, int step) {
  for (uint32_t n = 1; n <= model.size(); ++n) {
    ASSERT_TRUE(copies.holds(n)) << "step " << step << ", record " << n;
    ASSERT_EQ(copies.kept(n), model[n - 1]) << "step " << step << ", record " << n;
  }
  ASSERT_FALSE(copies.holds(static_cast<uint32_t>(model.size() + 1))) << "step " << step;
}

TEST(TrimmedRecords, KeepsEachRecordsOwnBytesThroughRewritesAndDrops) {
  Writer writer(22);
  TrimmedRecords copies;
  std::vector<std::string> model;
  int drops = 0, moves = 0;
  for (int step = 0; step < 6000; ++step) {
    const size_t width = writer.pick(0, 30) == 0 ? kNarrow : kWide;
    const std::string record = writer.record(width);
    const size_t next = model.size() + 1;  // half the writes append, as a work table is filled
    const auto n = static_cast<uint32_t>(writer.pick(0, 1) ? next : writer.pick(1, next + 1));
    const std::string_view copy = right_trimmed(record);
    const size_t blanks_from = writer.pick(0, 1) ? copy.size() + writer.pick(0, 50) : TrimmedRecords::kNoBlanksKnown;
    if (n <= model.size() && copy.size() > model[n - 1].size()) ++moves;
    copies.written(n, record, blanks_from);
    if (width == kWide && n <= model.size() + 1) {
      if (n > model.size()) model.emplace_back();
      model[n - 1] = copy;
    }
    if (!model.empty() && !copies.holds(1)) {
      ASSERT_GT(model_bytes(model), kDropsBelow) << "step " << step;
      model.clear();
      ++drops;
    }
    expect_same(copies, model, step);
  }
  EXPECT_GT(drops, 2);
  EXPECT_GT(moves, 1000);
}

TEST(TrimmedRecords, RestoresIntoABufferBlankOnlyWhereItSays) {
  TrimmedRecords copies;
  std::string first(kWide, ' '), second(kWide, ' ');
  first.replace(0, 5, "alpha");
  second.replace(0, 12, "second  text");
  copies.written(1, first);
  copies.written(2, second, 12);
  copies.written(1, std::string(kWide, ' ').replace(0, 2, "ab"), 2);                  // shorter: kept in its place
  copies.written(2, std::string(kWide, ' ').replace(0, 20, "a longer second text"));  // longer: moved

  std::string buffer(kWide, ' ');
  buffer.replace(0, 30, std::string(30, 'x'));
  EXPECT_EQ(copies.restore(1, buffer, 30), 2u);
  EXPECT_EQ(buffer, std::string(kWide, ' ').replace(0, 2, "ab"));
  EXPECT_EQ(copies.restore(2, buffer, 2), 20u);
  EXPECT_EQ(buffer, std::string(kWide, ' ').replace(0, 20, "a longer second text"));
}

}  // namespace
}  // namespace dv::test
