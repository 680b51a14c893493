#include "gui/layer/input/key_table.h"

#include <gtest/gtest.h>

#include <string>

#include "core/error/raise.h"
#include "core/util/scope.h"
#include "support/files.h"
#include "support/runtime.h"

namespace dv {
namespace {

constexpr int kF2 = 0x1031, kKeyA = 'A';

class KeyTableTest : public testing::Test {
 protected:
  // Loads the table from a file of these lines, and answers the errors raised.
  std::vector<test::ErrorLog::Entry> load(const std::string& lines) {
    test::write_file("keys.txt", lines);
    test::ErrorLog errors;
    DVQinkeyDefTransl("keys.txt");
    return errors.entries;
  }

  void TearDown() override { DVQinkeyDefTransl(nullptr); }

  test::TempFolder folder_;
};

TEST_F(KeyTableTest, BuiltInRowsGiveTheUsualCodes) {
  DVQinkeyDefTransl(nullptr);
  EXPECT_EQ(dvGuiKeyMap.size(), 114u);
  EXPECT_EQ(dvGuiKeyMap.at(kF2)[KeyRow::plain], -1);
  EXPECT_EQ(dvGuiKeyMap.at(kF2)[KeyRow::shift], -11);
  EXPECT_EQ(dvGuiKeyMap.at(0x103C)[KeyRow::plain], -53);  // F13
  EXPECT_EQ(dvGuiKeyMap.at(kKeyA)[KeyRow::plain], 'a');
  EXPECT_EQ(dvGuiKeyMap.at('a')[KeyRow::alt], 286);
  EXPECT_EQ(dvGuiKeyMap.at('a')[KeyRow::ctrl_shift], 1);
  EXPECT_EQ(dvGuiKeyMap.at('0')[KeyRow::alt], 385);
  EXPECT_EQ(dvGuiKeyMap.at(kKeyShift)[KeyRow::mask], kLockKeyRow);
  EXPECT_EQ(gui_key_file(), "");
}

TEST_F(KeyTableTest, GoodFileReplacesTheWholeTable) {
  const auto errors = load(
      "# keys of our own\n"
      "\n"
      "4145, 128, 91, 92, 93, 94   # F2, with a comment\n"
      "65,,128,7,8,9,10,x,12\n"
      "65, 128, 17, 18, 19, 20, 21\n");
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(dvGuiKeyMap.size(), 2u);
  EXPECT_EQ(dvGuiKeyMap.at(kF2)[KeyRow::plain], 91);
  EXPECT_EQ(dvGuiKeyMap.at(kKeyA)[KeyRow::plain], 17);  // the later line wins
  EXPECT_EQ(dvGuiKeyMap.at(kKeyA)[KeyRow::ctrl_shift], 21);
  EXPECT_EQ(gui_key_file(), "keys.txt");
}

TEST_F(KeyTableTest, OptionalColumnsStopAtANonNumber) {
  EXPECT_TRUE(load("65, 128, 7, 8, 9, 10, 11, x, 13\n").empty());
  EXPECT_EQ(dvGuiKeyMap.at(kKeyA)[KeyRow::ctrl_shift], 11);
  EXPECT_EQ(dvGuiKeyMap.at(kKeyA)[KeyRow::ctrl_alt], 0);
}

TEST_F(KeyTableTest, BadLinesLeaveTheBuiltInTable) {
  struct Case {
    const char* file;
    const char* message;
  };
  for (const Case c : {Case{"65, 128, 97\n", "only 3 fields"}, Case{"65, 128, a, 1, 2, 3\n", "non numeric field(s)"}}) {
    const auto errors = load(c.file);
    ASSERT_EQ(errors.size(), 1u) << c.file;
    EXPECT_EQ(static_cast<int>(errors[0].number), 901);
    EXPECT_NE(errors[0].description.find(c.message), std::string::npos) << errors[0].description;
    EXPECT_EQ(dvGuiKeyMap.size(), 114u);
    EXPECT_EQ(gui_key_file(), "");
  }
}

TEST_F(KeyTableTest, TenthBadLineEndsTheReadingSilently) {
  std::string lines = "4145, 128, 91, 92, 93, 94\n";
  for (int i = 0; i < 12; ++i) lines += "1, 2\n";
  EXPECT_EQ(load(lines).size(), 9u);
  EXPECT_EQ(dvGuiKeyMap.at(kF2)[KeyRow::plain], -1);
}

TEST_F(KeyTableTest, EmptyNameIsReportedAndMissingFileIgnored) {
  const ScopedValue develop(report_threshold, RP_DEVELOP);
  test::ErrorLog errors;
  DVQinkeyDefTransl("");
  EXPECT_EQ(errors.take(), std::vector<int>{902});
  DVQinkeyDefTransl("no-such-file");
  EXPECT_TRUE(errors.take().empty());
  EXPECT_EQ(dvGuiKeyMap.size(), 114u);
}

}  // namespace
}  // namespace dv
