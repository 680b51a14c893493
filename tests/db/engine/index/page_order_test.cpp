// Entries out of order within a page, where every page lies within its bounds: the check finds them, and a walk or a
// seek that meets them asks for a rebuild rather than landing on another record or missing its own.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/bytes.h"
#include "db/engine/index/support/index_test.h"

namespace dv::test {
namespace {

constexpr size_t kPage = 1024;
constexpr int kRecords = 400;

// The first leaf of an index file, as bytes.
class FirstLeaf {
 public:
  explicit FirstLeaf(std::string bytes) : bytes_(std::move(bytes)) {
    page_ = load_le<uint32_t>(&bytes_[16]);
    for (int level = 1; level < static_cast<unsigned char>(bytes_[5]); ++level) {
      page_ = load_le<uint32_t>(&bytes_[page_ * kPage + 4]);
    }
    most_ = load_le<int32_t>(&bytes_[24]);
    key_length_ = bytes_[4] == 'N' ? 8 : static_cast<unsigned char>(bytes_[2]);
  }

  const std::string& bytes() const { return bytes_; }
  char* record(int i) { return &bytes_[page_ * kPage + 4 * most_ + 8 + 4 * i]; }
  char* key(int i) { return &bytes_[page_ * kPage + 8 * most_ + 8 + i * key_length_]; }

  void swap_keys(int i, int j) { std::swap_ranges(key(i), key(i) + key_length_, key(j)); }
  void swap_records(int i, int j) { std::swap_ranges(record(i), record(i) + 4, record(j)); }

 private:
  std::string bytes_;
  uint32_t page_ = 0;
  int most_ = 0, key_length_ = 0;
};

class PageOrder : public IndexTest {
 protected:
  void SetUp() override {
    create_table(0);
    for (int i = 0; i < kRecords; ++i) {
      call("dbappend");
      call("fieldput", 1, name_of(i + 1));
      call("fieldput", 2, i + 1);
    }
    call("dbcloseall");
    table = read_file("t.dbf");
  }

  static std::string name_of(int record) { return format("k%04d", (record - 1) * 7919 % kRecords); }

  // The index file built on `key`, with the table as it was made.
  std::string built(const Order& order) {
    write_file("t.dbf", table);
    EXPECT_TRUE(use(false) && build(order));
    call("dbcloseall");
    return read_file(order.file + ".idx");
  }

  void open_with(const std::string& index) {
    call("dbcloseall");
    write_file("t.dbf", table);
    write_file("x.idx", index);
    ASSERT_TRUE(use(false) && call("ordlistadd", "x").is_true());
    ASSERT_TRUE(errors.entries.empty()) << errors.last().description;
  }

  // Seeks each record's own key, which no other record has, while the order is in use: how many land on another record,
  // and how many miss without a word.
  std::pair<int, int> wrong_seeks(int field) {
    int wrong = 0, missed = 0;
    for (int record = 1; record <= kRecords && call("indexord").integer() == 1; ++record) {
      call("dbgoto", record);
      const bool found = call("dbseek", call("fieldget", field)).is_true();
      if (call("indexord").integer() != 1) break;
      if (!found) ++missed;
      if (found && call("recno").integer() != record) ++wrong;
    }
    return {wrong, missed};
  }

  // Checks, seeks and walks an index built on the field and then damaged: each asks for a rebuild.
  void expect_damage_found(int field, const std::function<void(FirstLeaf&)>& craft) {
    FirstLeaf leaf(built({"x", field == 1 ? "name" : "n"}));
    craft(leaf);

    open_with(leaf.bytes());
    EXPECT_EQ(run("INDEXCHECK()"), "2");
    EXPECT_TRUE(errors.entries.empty());

    open_with(leaf.bytes());
    EXPECT_EQ(wrong_seeks(field), std::make_pair(0, 0));
    EXPECT_EQ(run("INDEXORD()"), "0");
    EXPECT_EQ(errors.take(), std::vector{331});

    open_with(leaf.bytes());
    const Records seen = walk(true);
    EXPECT_EQ(errors.take(), std::vector{331});
    EXPECT_EQ(run("{INDEXORD(), DBREINDEX(), INDEXCHECK()}"), "{0, .T., 0}");
  }

  std::string table;
};

struct Damage {
  const char* title;
  int field;  // that the key is made of
  std::function<void(FirstLeaf&)> craft;
};

const Damage kDamages[] = {
    {"two keys swapped", 1, [](FirstLeaf& leaf) { leaf.swap_keys(3, 12); }},
    {"two entries swapped", 1,
     [](FirstLeaf& leaf) {
       leaf.swap_keys(3, 12);
       leaf.swap_records(3, 12);
     }},
    {"two numbers swapped", 2, [](FirstLeaf& leaf) { leaf.swap_keys(2, 20); }},
    {"NaN in two keys", 2,
     [](FirstLeaf& leaf) {
       for (const int i : {5, 17}) store_ieee(leaf.key(i), std::numeric_limits<double>::quiet_NaN());
     }},
};

TEST_F(PageOrder, EntriesOutOfOrderAreDamage) {
  for (const auto& [title, field, craft] : kDamages) {
    SCOPED_TRACE(title);
    expect_damage_found(field, craft);
  }
}

// The numbers of a number field have no more decimals than its order, so two of them that differ by a few tolerances
// are not equal, and no chain of equal neighbours can have carried one past the other.
TEST_F(PageOrder, NumbersOfAFieldStandInOneOrder) {
  ASSERT_TRUE(use(false));
  run("DBEVAL({|| FIELDPUT(2, RECNO() / 100)})");
  call("dbcloseall");
  table = read_file("t.dbf");
  expect_damage_found(2, [](FirstLeaf& leaf) { leaf.swap_keys(3, 12); });
}

// NaN has one place, behind every number, so a seek of each record's own number finds that record, NaN's included.
TEST_F(PageOrder, NaNStandsBehindEveryNumber) {
  create("d", R"({{"B", "8", 8, 0}})");
  for (int i = 0; i < kRecords; ++i) {
    call("dbappend");
    call("fieldput", 1, (i * 7919 % kRecords - kRecords / 2) * 1.5);
  }
  call("dbcloseall");
  std::string bytes = read_file("d.dbf");
  const size_t header = load_le<uint16_t>(&bytes[8]), length = load_le<uint16_t>(&bytes[10]);
  for (const int record : {7, 300}) {
    store_ieee(&bytes[header + (record - 1) * length + 1], std::numeric_limits<double>::quiet_NaN());
  }
  write_file("d.dbf", bytes);
  ASSERT_TRUE(call("dbusearea", false, Value(), "d", Value(), false).is_true());
  ASSERT_EQ(run("{DBCREATEINDEX('b', 'b'), INDEXCHECK()}"), "{.T., 0}");
  int strays = 0;
  for (int record = 1; record <= kRecords; ++record) {
    call("dbgoto", record);
    const Value own = call("fieldget", 1);
    const bool is_nan = std::isnan(own.number());
    strays += !call("dbseek", own).is_true() || (!is_nan && call("recno").integer() != record) ||
              (is_nan && !std::isnan(call("fieldget", 1).number()));
  }
  EXPECT_EQ(strays, 0);
  EXPECT_EQ(run("(DBGOBOTTOM(), RECNO())"), "300");
  EXPECT_TRUE(errors.entries.empty());
}

}  // namespace
}  // namespace dv::test
