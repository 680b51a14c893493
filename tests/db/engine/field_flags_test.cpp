// A field variable keeps the value that it read until the record buffer gets other contents: after a move, every
// field read by name gives the new record's value, whatever the number of fields.
#include "db/engine/support/table_test.h"

namespace dv::test {
namespace {

using FieldFlags = TableTest;

TEST_F(FieldFlags, AreAllClearedWhenTheRecordChanges) {
  for (const int count : {1, 2, 3, 4, 7, 8, 9, 17}) {
    std::string structure = "{", first = "{", second = "{", names = "{";
    for (int i = 1; i <= count; ++i) {
      const std::string separator = i < count ? ", " : "}";
      structure += format(R"({"f%d", "N", 3, 0})", i) + separator;
      first += std::to_string(i) + separator;
      second += std::to_string(100 + i) + separator;
      names += format("f%d", i) + separator;
    }
    make("t", structure, "{" + first + ", " + second + "}");
    ASSERT_TRUE(use("t"));
    EXPECT_EQ(run("DBGOTO(1), " + names), first) << count;
    EXPECT_EQ(run("DBGOTO(2), " + names), second) << count;
    EXPECT_EQ(run("DBSKIP(-1), " + names), first) << count;
    close();
  }
}

}  // namespace
}  // namespace dv::test
