#include "core/text/text.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <random>

#include "core/bytes.h"

namespace dv {
namespace {

using ::testing::ElementsAre;
using namespace std::string_view_literals;

TEST(Text, TrimsOnlyBlanks) {
  EXPECT_EQ(trimmed("  a b\t "), "a b\t");
  EXPECT_EQ(trimmed("   "), "");
  // Any of the characters ends the text, not only the first of them; a long run of blanks goes in blocks.
  EXPECT_EQ(right_trimmed("x \r\n", "\r\n "), "x");
  EXPECT_EQ(right_trimmed("x\t"), "x\t");
  EXPECT_EQ(right_trimmed("", "\n"), "");
  EXPECT_EQ(right_trimmed("a" + std::string(600, ' ') + "b" + std::string(587, ' ')),
            "a" + std::string(600, ' ') + "b");
  EXPECT_TRUE(vgs_isblank(" \t\0"sv));
  EXPECT_FALSE(vgs_isblank("\r\n"));

  char buffer[] = "  ab  ";
  EXPECT_EQ(vgs_rtrimlen(buffer, vgs_ltrimlen(buffer, 6)), 2);
  EXPECT_STREQ(buffer, "ab");
}

TEST(Text, LimitedCaseCopyAddsNoTerminator) {
  char buffer[] = "......";
  EXPECT_STREQ(vgs_strnupper(buffer, "abcdef", 3), "ABCD..");
  EXPECT_STREQ(vgs_strnlower(buffer, "X\xC4", 3), "x\xC4");
}

TEST(Text, FindsParts) {
  EXPECT_EQ(vgs_memmem("ab", "x\0abab"sv), 2);
  EXPECT_EQ(vgs_strrstr("ab", "abab"), 2);
  EXPECT_EQ(vgs_strrstr("abc", "ab"), -1);
  EXPECT_EQ(vgs_memmem("", "ab"), -1);
}

TEST(Text, FindsTheFirstAndLastOccurrence) {
  constexpr size_t none = std::string_view::npos;
  struct Case {
    std::string_view part, text;
    size_t first, last;
  };
  const Case cases[] = {
      {"", "abc", none, none},         {"", "", none, none},     {"a", "", none, none},
      {"abcd", "abc", none, none},     {"abc", "abc", 0, 0},     {"aa", "aaaa", 0, 2},
      {"aba", "ababa", 0, 2},          {"ab", "xabyab", 1, 4},   {"b\0"sv, "ab\0b\0"sv, 1, 3},
      {"\xFF", "a\xFF\x01\xFF", 1, 3}, {"aab", "aaabaab", 1, 4}, {"abaabaab", "abaabaabaabaab", 0, 6},
      {"zyx", "zyzyxzyx", 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.part) + " in " + std::string(c.text));
    EXPECT_EQ(first_occurrence(c.part, c.text), c.first);
    EXPECT_EQ(last_occurrence(c.part, c.text), c.last);
  }
  EXPECT_EQ(first_occurrence("ab", "abab", 1), 2u);
  EXPECT_EQ(first_occurrence("ab", "abab", 4), none);
  EXPECT_EQ(first_occurrence("ab", "abab", 9), none);
}

// The searches answer what the plain search of every position answers, for parts that repeat themselves.
TEST(Text, SearchesAgreeWithTheSearchOfEveryPosition) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 20000; ++trial) {
    const auto made = [&](int most) {
      std::string text(random() % most, 'a');
      for (char& c : text) c = static_cast<char>('a' + random() % (1 + trial % 3));
      return text;
    };
    const std::string part = made(7) + (trial % 5 == 0 ? "a" : ""), text = made(40);
    SCOPED_TRACE(part + " in " + text);
    const size_t from = random() % (text.size() + 2);
    ASSERT_EQ(first_occurrence(part, text, from), part.empty() ? std::string::npos : text.find(part, from));
    ASSERT_EQ(last_occurrence(part, text), part.empty() ? std::string::npos : text.rfind(part));
  }
}

// A finder for one part answers what the plain search answers, wherever its rarest byte stands in the part, and for
// a part too long to be found by that byte.
TEST(Text, APartFinderFindsWhatTheSearchFinds) {
  std::mt19937 random(11);
  constexpr std::string_view bytes = "ee<>\"Aa:Z";
  for (int trial = 0; trial < 20000; ++trial) {
    const auto made = [&](size_t most) {
      std::string text(random() % most, ' ');
      for (char& c : text) c = bytes[random() % (2 + trial % (bytes.size() - 1))];
      return text;
    };
    const std::string part = trial % 100 == 0 ? std::string(33, 'e') + made(3) : made(8) + "e";
    const std::string text = made(120);
    SCOPED_TRACE(part + " in " + text);
    ASSERT_EQ(PartFinder(part).occurs_in(text), text.find(part) != std::string::npos);
  }
  EXPECT_TRUE(PartFinder("UT=WOS:").occurs_in("<a href=\"x?UT=WOS:000123&y\">"));
  EXPECT_FALSE(PartFinder("UT=WOS:").occurs_in("<a href=\"x?UT=WOS\">"));
  EXPECT_TRUE(PartFinder("b\0"sv).occurs_in("ab\0"sv));
  EXPECT_FALSE(PartFinder("").occurs_in("abc"));
}

// A text of a few lines is searched by its own loop, a longer one by the general search: both answer alike.
TEST(Text, FindsTheFirstOccurrenceInShortAndLongTexts) {
  constexpr size_t none = std::string_view::npos;
  for (const size_t size : {255u, 256u, 257u, 4000u}) {
    std::string text(size, 'x');
    text.replace(size - 4, 3, "abc");
    EXPECT_EQ(first_occurrence("abc", text), size - 4) << size;
    EXPECT_EQ(first_occurrence("abc", text, size - 4), size - 4) << size;
    EXPECT_EQ(first_occurrence("abc", text, size - 3), none) << size;
    EXPECT_EQ(first_occurrence("bcx", text), size - 3) << size;
    EXPECT_EQ(first_occurrence("cxx", text), none) << size;
    EXPECT_EQ(first_occurrence("x", text, size - 1), size - 1) << size;
  }
}

TEST(Text, FindsTheFirstOfSomeCharacters) {
  constexpr size_t none = std::string_view::npos;
  EXPECT_EQ(first_of("xy", "abyx"), 2u);
  EXPECT_EQ(first_of("", "abc"), none);
  EXPECT_EQ(first_of("abc", ""), none);
  EXPECT_EQ(first_of("b", "\0b"sv), 1u);
  EXPECT_EQ(first_of("b\0"sv, "\0b"sv), 0u);
  EXPECT_EQ(first_of("\x80", "a\x7F\x80"), 2u);
}

TEST(Text, TokensRespectQuotes) {
  EXPECT_THAT(vgs_strtokq(R"(a,,"b,c",d)", ","), ElementsAre("a", "", R"("b,c")", "d"));
  EXPECT_THAT(vgs_strtokq("a,", ","), ElementsAre("a"));
  EXPECT_THAT(vgs_strtokq(R"(a,"b,c)", ","), ElementsAre("a"));
}

TEST(Text, KeywordsMayBeAbbreviated) {
  constexpr Keyword kTable[] = {{"lowerfiles", 2}, {"lowest", 3}, {"up", 4}};
  EXPECT_EQ(vgs_keyword(" LOW ", kTable, 3), 2);
  EXPECT_EQ(vgs_keyword("lo", kTable, 3), -1);
  EXPECT_EQ(vgs_keyword("up", kTable, 3), 4);
  EXPECT_EQ(vgs_keyword("", kTable, 0), -1);
}

TEST(Text, ReadsIntegers) {
  size_t used = 0;
  EXPECT_EQ(vgs_atoin("  -123x", 2, &used), -12);
  EXPECT_EQ(used, 5);
  EXPECT_EQ(vgs_atoin(" -x", 2, &used), 0);
  EXPECT_EQ(used, 0);
  EXPECT_EQ(vgs_atoin("99999999999999999999999", 30), INT_MAX);
}

TEST(Text, ReadsDecimals) {
  const struct {
    std::string_view text;
    double value;
    size_t used;
  } cases[] = {{"1.5e2", 150, 5}, {" -.25x", -0.25, 5},   {"0.3", 0.3, 3},   {"7.", 7, 2},
               {"+", 0, 0},       {"inf", 0, 0},          {"1E-2", 0.01, 4}, {"1e999", HUGE_VAL, 5},
               {"1e-999", 0, 6},  {"  +12.50 ", 12.5, 8}, {"\t-0", 0, 3},    {"1.2.3", 1.2, 3},
               {".", 0, 1},       {"-+5", 0, 0},          {"12e", 12, 3}};
  for (const auto& c : cases) {
    size_t used = 0;
    EXPECT_EQ(vgs_atodn(c.text, &used), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
  EXPECT_EQ(vgs_atod("1.5e2"), 1.5);
}

TEST(Decimals, AreCorrectlyRoundedAtEveryLength) {
  for (const std::string digits : {"12345678901234567890", "99999999999999999999", "00000007205759403793"}) {
    for (size_t length = 1; length <= digits.size(); ++length) {
      for (size_t point = 0; point <= length; ++point) {
        const std::string text = digits.substr(0, length).insert(point, ".");
        EXPECT_EQ(vgs_atod(text), std::stod(text)) << text;
      }
    }
  }
}

TEST(Bytes, StoredNumbersAreLittleEndian) {
  EXPECT_EQ(load_le<int16_t>("\xFE\xFF"), -2);
  EXPECT_EQ(load_le<uint32_t>("\x01\x02\x03\x84"), 0x84030201);
  EXPECT_THAT(vgs_double2ieee(-2.5), ElementsAre(0, 0, 0, 0, 0, 0, 0x04, 0xC0));
  EXPECT_EQ(vgs_ieee2double("\0\0\0\0\0\0\xF0\x3F"), 1.0);
  EXPECT_FALSE(std::signbit(vgs_ieee2double("\0\0\0\0\0\0\0\x80")));
}

TEST(Bytes, OctalDigits) {
  EXPECT_EQ(vgsDec2Oct(777), 0777);
  EXPECT_EQ(vgsDec2Oct(19), 17);
  EXPECT_EQ(vgsOct2Dec(-8), -10);
}

}  // namespace
}  // namespace dv
