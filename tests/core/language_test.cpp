#include "core/language/language.h"

#include <gmock/gmock.h>

#include <tuple>

#include "core/operator/operators.h"
#include "core/settings.h"
#include "support/files.h"
#include "support/runtime.h"

namespace dv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr std::string_view kSmallAlphabet =
    "# small letters first\n!! ALPHABET\n0 0 0 C\n' ' ' ' ' ' SP\n'a 'A 'a AL\n0x42 0102 98 AU\r\n"
    "!! DAYNAMES\nSonntag\n!! LOGICAL\nJj\n";

class LanguageFile : public ::testing::Test {
 protected:
  bool load(std::string_view description) {
    test::write_file("test.def", description);
    return call("loadlang", 1, "test.def").is_true();
  }

  test::TempFolder folder_;
  test::ErrorLog errors_;
};

TEST(Collation, FollowsSetExact) {
  EXPECT_EQ(vgsNatCompare("abc", "ab"), 0);
  EXPECT_EQ(vgsNatCompare("abc", ""), 0);
  EXPECT_LT(vgsNatCompare("ab", "ab "), 0);
  EXPECT_LT(vgsNatCompare("a", std::string_view("a\0", 2)), 0);
  EXPECT_GT(vgsNatCompare("\xE4", "z"), 0);
  flags.exact = true;
  EXPECT_GT(vgsNatCompare("abc", "ab"), 0);
  EXPECT_EQ(vgsNatCompare("ab", "ab  "), 0);
  EXPECT_LT(vgsNatStrcmp("ab", "abc"), 0);
  EXPECT_EQ(vgsNatStrnicmp("abX", "ABy", 2), 0);
}

// Without a language and SET EXACT, `=` compares short texts a word at a time: a difference in any byte counts.
TEST(Collation, EqualityLooksAtEveryByteOfTheRightText) {
  const std::string text = "Port Alder of the north";
  for (size_t length = 0; length <= 20; ++length) {
    const std::string right = text.substr(0, length);
    SCOPED_TRACE(testing::Message() << "'" << right << "'");
    EXPECT_TRUE(vgsNatEqual(text, right));
    EXPECT_EQ(vgsNatEqual(right.substr(0, length / 2), right), length == 0);
    for (size_t place = 0; place < length; ++place) {
      std::string left = text;
      left[place] ^= 0x20;
      EXPECT_FALSE(vgsNatEqual(left, right)) << "differing at " << place;
    }
  }
}

// Equality as `=` tests it, with and without a language, under both settings of SET EXACT. The operator gives the
// same for texts held in records and for texts long enough to have buffers.
TEST_F(LanguageFile, EqualityAgreesWithTheOrder) {
  const auto operator_equal = [](std::string_view a, std::string_view b) {
    return csuequu(Value(a), Value(b)) == vgs_true;
  };
  const auto in_buffers = [](std::string_view text) { return "Quayside " + std::string(text); };
  const std::string_view nul("a\0", 2);
  const std::tuple<std::string_view, std::string_view, bool, bool> cases[] = {
      // a, b, equal under EXACT OFF, under ON
      {"abc", "ab", true, false}, {"ab", "abc", false, false},   {"abc", "", true, false},
      {"", "", true, true},       {"ab", "ab  ", false, true},   {"ab  ", "ab", true, true},
      {"a", nul, false, false},   {nul, "a", true, false},       {"a B", "a b", false, false},
      {"  ", "", true, true},     {"ab\xE4", "ab", true, false}, {"b", "a", false, false},
      {"bc", "Az", false, false}};
  ASSERT_TRUE(load(kSmallAlphabet));  // where the codes it leaves out weigh alike
  for (const int language : {0, 1}) {
    if (language) call("setlang", language);
    for (const bool exact : {false, true}) {
      const ScopedValue setting(flags.exact, exact);
      for (const auto& [a, b, off, on] : cases) {
        SCOPED_TRACE(testing::Message() << "'" << a << "' = '" << b << "' exact " << exact << " language " << language);
        EXPECT_EQ(vgsNatEqual(a, b), vgsNatCompare(a, b) == 0);
        EXPECT_EQ(operator_equal(a, b), vgsNatEqual(a, b));
        EXPECT_EQ(operator_equal(in_buffers(a), in_buffers(b)), vgsNatEqual(a, b));
        if (!language) {
          EXPECT_EQ(vgsNatEqual(a, b), exact ? on : off);
        }
      }
    }
  }
}

// `=` asks the language in use at each test: selected, none, one loaded over it, or a fresh start.
TEST_F(LanguageFile, EqualityFollowsTheLanguageInUse) {
  const auto equal = [] { return csuequu(Value("x"), Value("y")) == vgs_true; };  // both left out of the alphabet
  ASSERT_TRUE(load(kSmallAlphabet));
  EXPECT_FALSE(equal());
  call("setlang", 1);
  EXPECT_TRUE(equal());
  call("setlang", 0);
  EXPECT_FALSE(equal());
  call("setlang", 1);
  ASSERT_TRUE(load("!! ALPHABET\n'x 'X 'x AL\n'y 'Y 'y AL\n"));  // over the one in use
  EXPECT_EQ(vgsCurrentLanguage(), 0);
  EXPECT_FALSE(equal());
  vgs_initNational();
  ASSERT_TRUE(load(kSmallAlphabet));
  call("setlang", 1);
  EXPECT_TRUE(equal());
  vgs_initNational();
  EXPECT_EQ(current_language(), nullptr);
  EXPECT_EQ(vgsCurrentLanguage(), -1);
  EXPECT_FALSE(equal());
  EXPECT_TRUE(errors_.take().empty());
}

TEST(Language, BuiltInTableKnowsNationalLetters) {
  EXPECT_EQ(national_upper("a\xA4\xE4"), "A\xA4\xE4");
  install_language(0, default_language());
  select_language(0);
  EXPECT_EQ(national_upper("a\xA4\xE4\xE1\xF9"), "A\xA5\xC4\xE1\xF9");
  EXPECT_EQ(national_lower("\xC1\xD7"), "\xE1\xD7");
  EXPECT_TRUE(vgsNatIsAlpha('\x84'));
  EXPECT_FALSE(vgsNatIsAlpha('\xE4'));
  EXPECT_EQ(current_language()->descending['A'], 256 - 'A');
}

TEST_F(LanguageFile, ChangesComparingAndSorting) {
  ASSERT_TRUE(load(kSmallAlphabet));
  EXPECT_FALSE(Value("a") < "B");
  call("setlang", 1);
  EXPECT_TRUE(Value("a") < "B");
  EXPECT_EQ(test::show(call("asort", array_of("B", "a", " "))), R"({" ", "a", "B"})");
  EXPECT_EQ(vgsNatLower('B'), 'b');
  EXPECT_EQ(yes_letters(), "Jj");
}

TEST_F(LanguageFile, AbsentTextsAreTheBuiltInOnes) {
  ASSERT_TRUE(load(kSmallAlphabet));
  call("setlang", 1);
  EXPECT_EQ(current_language()->day_names[0], "Sonntag");
  EXPECT_EQ(current_language()->day_names[1], "Monday");
  EXPECT_EQ(no_letters(), "FfNn");
}

TEST_F(LanguageFile, ADamagedOneChangesNothing) {
  ASSERT_TRUE(load(kSmallAlphabet));
  call("setlang", 1);
  const std::string reversed = "!! ALPHABET\n'B 'B 'b A\n'a 'A 'a A\n";
  const std::pair<std::string, const char*> cases[] = {
      {reversed + "!! SCOREBOARD\n1\n2\n3\n4\n", "too many scoreboard messages defined"},
      {reversed + "!! COLOURS\n", "invalid section name 'COLOURS'"},
      {reversed + "!! DIR\n" + std::string(512, 'x'), "description too long"},
      {"Sunday\n" + reversed, "section should be declared before data"}};
  for (const auto& [description, complaint] : cases) {
    EXPECT_FALSE(load(description));
    EXPECT_THAT(errors_.entries.at(0).description, HasSubstr(complaint));
    EXPECT_THAT(errors_.take(), ElementsAre(320));
    EXPECT_LT(vgsNatCompare("a", "B"), 0);
  }
}

}  // namespace
}  // namespace dv
