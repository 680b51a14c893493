#include "core/file/wildcard.h"

#include <gmock/gmock.h>

#include "support/files.h"
#include "support/runtime.h"

namespace dv {
namespace {

using testing::ElementsAre;

// The text that a group matched, or "-" when the expression does not match.
std::string found(std::string_view expression, std::string_view text, size_t group = 0) {
  Regex regex = regcomp(expression).value();
  if (!regexec(regex, text)) return "-";
  return std::string(text.substr(regex.marks[2 * group], regex.marks[2 * group + 1] - regex.marks[2 * group]));
}

TEST(Regex, FindsTheLeftmostMatchByOrderAndGreed) {
  EXPECT_EQ(found("(ab|a)c", "xabc", 1), "ab");
  EXPECT_EQ(found("a|ab", "ab"), "a");
  EXPECT_EQ(found("ab*b", "abbbc"), "abbb");
  EXPECT_EQ(found("(ab)+c?", "ababa"), "abab");
  EXPECT_EQ(found("[]a-c-]+", "x]b-d"), "]b-");
  EXPECT_EQ(found("[^a-c]\\.$", "a.d."), "d.");
  EXPECT_EQ(found("^b", "ab"), "-");
  EXPECT_EQ(found("^.*a.*a.*a.*a.*a.*a.*a.*a.*b", std::string(250, 'a')), "-");
}

TEST(Regex, NamesTheFaultInAnExpression) {
  const std::pair<const char*, const char*> cases[] = {
      {"a**", "nested *?+"},
      {"(a*)*", "*+ operand could be empty"},
      {"[z-a]", "invalid [] range"},
      {"x[", "unmatched []"},
      {"(a", "unterminated ()"},
      {"a)", "unmatched ()"},
      {"a\\", "trailing \\"},
      {"a|*", "?+* follows nothing"},
      {"()()()()()()()()()()", "too many ()"},
  };
  for (const auto& [expression, message] : cases) {
    const test::ErrorLog errors;
    EXPECT_FALSE(regcomp(expression));
    EXPECT_THAT(errors.last().description, testing::EndsWith(message));
  }
}

TEST(Wildcard, ScansADirectory) {
  const test::TempFolder folder;
  for (const char* name : {"a.txt", "b.TXT", "a|b", "c(1)", ".h.txt", "d.txt/inner"}) test::write_file(name, "");
  EXPECT_THAT(*vgs_opendirWild("*.txt"), ElementsAre(".h.txt", "a.txt", "d.txt"));
  EXPECT_THAT(*vgs_opendirWild("a|?"), ElementsAre("a|b"));
  EXPECT_THAT(*vgs_opendirWild("[b-c](?)"), ElementsAre("c(1)"));
  EXPECT_THAT(*vgs_opendirWild("d.txt/*.*"), ElementsAre(".", "..", "inner"));
  EXPECT_THAT(matching_files("./*.txt", LetterCase::ignored), ElementsAre("./a.txt", "./b.TXT"));

  const QuietErrors errors;
  EXPECT_THAT(*vgs_opendirWild("x["), ElementsAre());
  EXPECT_EQ(errors.last(), Err::illegal_skeleton);
}

}  // namespace
}  // namespace dv
