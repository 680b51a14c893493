// A C field's variable shows its text up to where its driver knows the record buffer's blanks to begin, and the rest
// of the field is blank, so that a search or a trim may stop there. Other values show none.
#include <gmock/gmock.h>

#include "db/builtins/support/command_test.h"
#include "db/drivers/area/field_variable.h"
#include "db/drivers/ascirdd/text_table.h"
#include "db/drivers/dbfidx/dbfidx.h"

namespace dv::test {
namespace {

using KnownBlanks = CommandTest;

TEST_F(KnownBlanks, OfATableRecord) {
  ASSERT_EQ(run("DBCREATE('t', {{'n', 'N', 4, 1}, {'c', 'C', 20, 0}}), DBUSEAREA(.T., , 't'), DBAPPEND(),"
                " FIELDPUT(2, 'twenty characters!!!'), DBCLOSEAREA(), DBUSEAREA(.T., , 't'), FIELDGET(2)"),
            R"("twenty characters!!!")");
  const auto field = [](int number) { return table_of(call("dbobject")).papFields.at(number - 1); };
  EXPECT_EQ(text_before_known_blanks(field(2)), "twenty characters!!!");
  EXPECT_EQ(text_before_known_blanks(field(1)), std::nullopt);
  EXPECT_EQ(text_before_known_blanks(Value("twenty characters!!!")), std::nullopt);
  ASSERT_EQ(run("DBAPPEND(), FIELDPUT(2, 'ab  '), FIELDGET(2)"), R"("ab                  ")");
  EXPECT_EQ(text_before_known_blanks(field(2)), "ab");
  ASSERT_EQ(run("DBGOTOP(), FIELDGET(2)"), R"("twenty characters!!!")");
  EXPECT_EQ(text_before_known_blanks(field(2)), "twenty characters!!!");
}

// Each line, shorter or longer than the one before, is all that the reader's record holds.
TEST_F(KnownBlanks, OfALineOfAText) {
  write_file("in.txt", "a long line\nshort\n\nlast line, cut at twenty");
  const Value reader = snapshot(exp_eval("ASCIRDDNEW('in', {{'c', 'C', 20, 0}, {'n', 'N', 3, 0}}, '-SDF-')"));
  std::vector<std::string> shown;
  for (bool more = !get(reader, "eof").is_true(); more; more = send(reader, "skip").is_true()) {
    TextTable& text = TextTable::of(reader);
    const std::optional<std::string_view> known = text_before_known_blanks(text.field(1));
    ASSERT_TRUE(known);
    shown.emplace_back(*known);
    EXPECT_EQ(text_before_known_blanks(text.field(2)), std::nullopt);
  }
  send(reader, "close");
  EXPECT_THAT(shown, ::testing::ElementsAre("a long line", "short", "", "last line, cut at tw"));
}

}  // namespace
}  // namespace dv::test
