// The memo editor's text: loading, writing back, reflowing and typing with word wrap.
#include "forms/memo/memo_text.h"

#include <gtest/gtest.h>

#include "core/global_settings.h"
#include "core/settings.h"
#include "core/util/scope.h"

namespace dv::memo {
namespace {

constexpr Typing kInsert{.insert = true, .wrap = true};
constexpr Typing kOverwrite{.insert = false, .wrap = true};

MemoText loaded(std::string_view text, int width, int tab_size = 4) {
  MemoText memo(width, 5);
  memo.load(text, tab_size);
  return memo;
}

std::string lines_of(const MemoText& memo) {
  std::string shown;
  for (int row = 0; row < memo.lines(); ++row) {
    shown += std::string(memo.line(row).substr(0, memo.trimlen(row))) + "|" + std::to_string(memo.mark(row)) + ";";
  }
  return shown;
}

std::string plain(const MemoText& memo) { return memo.text(true, true); }

TEST(MemoText, LoadsAndWritesBack) {
  struct Case {
    std::string_view text;
    int width;
    std::string lines, written;
  } const cases[] = {
      {"", 10, "|0;", " "},
      {"abc\r\ndef", 10, "abc|1;def|0;", "abc \r\ndef "},
      {"a\rb\nc", 10, "ab|1;c|0;", "ab \r\nc "},
      {"one two three", 8, "one two|0;three|0;", "one two \x8d\nthree "},
      {"abcdefghij", 4, "abcd|2;efgh|2;ij|0;", "abcd\x8d\nefgh\x8d\nij "},
      {"ab\tc", 10, "ab  c|0;", "ab  c "},
      {"\tx", 10, "    x|0;", "    x "},
      {"a \x8d b", 10, "a \x8d b|0;", "a \x8d b "},
      {std::string_view("a\0b\x1a", 4), 10, std::string("a\0b\x1a|0;", 7), std::string("a\0b\x1a ", 5)},
  };
  for (const Case& c : cases) {
    const MemoText memo = loaded(c.text, c.width, 0);
    EXPECT_EQ(lines_of(memo), c.lines) << c.text;
    EXPECT_EQ(plain(memo), c.written) << c.text;
  }
  // Room for two lines more than the text, also in a window of one row.
  const MemoText one_row(10, 1);
  EXPECT_GE(one_row.room(), one_row.lines() + 2);
}

// Lines as long as an int allows keep only the bytes of their text, whatever is typed, deleted or reflowed.
TEST(MemoText, KeepsOnlyTheBytesOfItsTextInLongLines) {
  MemoText memo = loaded("one two\r\nthree", INT32_MAX);
  Cursor at{0, 3};
  for (const char byte : std::string_view("  and a half")) at = memo.type(at, byte, kInsert);
  at = memo.type({1, 10}, 'x', kOverwrite);
  memo.delete_bytes({0, 0}, 4);
  memo.reformat({0, 0}, Placeholder::none);
  EXPECT_EQ(lines_of(memo), " and a half two|1;three     x|0;");
  EXPECT_EQ(memo.last_blank(1, 1'000'000), 1'000'000);
  EXPECT_EQ(memo.at({1, 2'000'000'000}), ' ');
  EXPECT_LE(memo.line(0).size() + memo.line(1).size(), 32U);
}

TEST(MemoText, WritesWithoutLineEndsWhenTold) {
  const MemoText memo = loaded("one two\r\nthree four", 8);
  EXPECT_EQ(memo.text(true, false), "one two \r\nthree four ");
  EXPECT_EQ(memo.text(false, false), "one two three four ");
}

TEST(MemoText, ReloadsWhatItWrote) {
  const MemoText first = loaded("The quick brown fox jumps over the lazy dog.\r\nNext paragraph here.", 12);
  std::string written = plain(first);
  for (std::size_t soft = written.find("\x8d\n"); soft != written.npos; soft = written.find("\x8d\n")) {
    written.erase(soft, 2);
  }
  EXPECT_EQ(lines_of(loaded(written, 12)), lines_of(first));
}

TEST(MemoText, ReflowsOnlyTheRestOfTheParagraph) {
  MemoText memo = loaded("aa bb cc dd ee ff\r\nnext one", 6);
  EXPECT_EQ(lines_of(memo), "aa bb|0;cc dd|0;ee ff|1;next|0;one|0;");
  memo.delete_line(1);
  memo.reformat({0, 0}, Placeholder::none);
  EXPECT_EQ(lines_of(memo), "aa bb|0;ee ff|1;next|0;one|0;");
  for (int col = 0; col < 5; ++col) memo.put({0, col}, ' ');
  memo.reformat({0, 0}, Placeholder::none);
  EXPECT_EQ(lines_of(memo), "ee ff|1;next|0;one|0;");
}

TEST(MemoText, TypingMidParagraphRewraps) {
  MemoText memo = loaded("one two three\r\nrest", 8);
  Cursor cursor{0, 3};
  for (const char byte : std::string_view("XYZ")) cursor = memo.type(cursor, byte, kInsert);
  EXPECT_EQ(lines_of(memo), "oneXYZ|0;two|0;three|1;rest|0;");
  EXPECT_EQ(cursor, (Cursor{0, 6}));
  cursor = memo.type(cursor, 'W', kInsert);
  EXPECT_EQ(lines_of(memo), "oneXYZW|0;two|0;three|1;rest|0;");
  cursor = memo.type(cursor, 'V', kInsert);
  EXPECT_EQ(lines_of(memo), "oneXYZWV|2; two|0;three|1;rest|0;");
  EXPECT_EQ(cursor, (Cursor{1, 0}));
}

TEST(MemoText, TypingAtTheEndOfTheLastLineAppendsALine) {
  MemoText memo = loaded("abc", 4);
  Cursor cursor = memo.type({0, 3}, 'd', kInsert);
  EXPECT_EQ(cursor, (Cursor{1, 0}));
  cursor = memo.type(cursor, 'e', kInsert);
  EXPECT_EQ(lines_of(memo), "abcd|2;e|1;");
  EXPECT_EQ(plain(memo), "abcd\x8d\ne ");
}

TEST(MemoText, OverwritingTheLastColumnWrapsTheWord) {
  MemoText memo = loaded("ab cd", 5);
  const Cursor cursor = memo.type({0, 4}, 'x', kOverwrite);
  EXPECT_EQ(lines_of(memo), "ab|0;cx|1;");
  EXPECT_EQ(cursor, (Cursor{1, 2}));
  MemoText unwrapped = loaded("ab cd", 5);
  unwrapped.type({0, 4}, 'x', {.insert = false, .wrap = false});
  EXPECT_EQ(lines_of(unwrapped), "ab cx|2;");
}

TEST(MemoText, ABlankTypedAtTheLineEndKeepsTheWordsApart) {
  MemoText memo = loaded("abc", 4);
  memo.type({0, 3}, ' ', kInsert);
  memo.reformat({0, 0}, Placeholder::none);
  EXPECT_EQ(plain(memo).substr(0, 4), "abc ");
}

TEST(MemoText, InsertedLinesInheritTheSplitLinesMark) {
  MemoText memo = loaded("one\r\ntwo", 10);
  EXPECT_EQ(memo.insert_line({0, 3}, true), (Cursor{1, 0}));
  EXPECT_EQ(lines_of(memo), "one|0;|1;two|0;");
  EXPECT_EQ(memo.insert_line({2, 0}, false), (Cursor{3, 0}));
  EXPECT_EQ(lines_of(memo), "one|0;|1;|0;two|0;");
}

TEST(MemoText, GrowsAsLinesAreAdded) {
  MemoText memo(3, 1);
  Cursor cursor;
  for (int i = 0; i < 100; ++i) cursor = memo.type(cursor, 'a', kInsert);
  EXPECT_EQ(memo.lines(), 34);
  EXPECT_GE(memo.room(), memo.lines() + 2);
  EXPECT_EQ(plain(memo).size(), 100 + 2 * 33 + 1);
}

TEST(MemoText, KeepsADoubleByteGlyphWhole) {
  constexpr unsigned char kLead = 0xB0, kTrail = 0xA1;
  const ScopedValue multibyte(flags.multibyte, true);
  const ScopedValue leads(lead_bytes, lead_bytes), trails(trail_bytes, trail_bytes);
  lead_bytes[kLead] = trail_bytes[kTrail] = true;
  const std::string glyph{static_cast<char>(kLead), static_cast<char>(kTrail)};
  MemoText memo = loaded("abcd", 5);
  const Cursor cursor = memo.type_glyph({0, 4}, glyph, kInsert);
  EXPECT_EQ(lines_of(memo), "abcd|3;" + glyph + "|1;");
  EXPECT_EQ(cursor, (Cursor{1, 2}));
  EXPECT_EQ(memo.glyph_pos({1, 1}), 2);
  memo.delete_at({1, 1});
  EXPECT_EQ(memo.trimlen(1), 0);
}

TEST(MemoText, FindsWords) {
  const MemoText memo = loaded("ab, cd_ef  g", 20);
  EXPECT_EQ(memo.word_right({0, 0}), 4);
  EXPECT_EQ(memo.word_right({0, 4}), 11);
  EXPECT_EQ(memo.word_right({0, 11}), -1);
  EXPECT_EQ(memo.word_left({0, 11}), 4);
  EXPECT_EQ(memo.word_left({0, 4}), 0);
  EXPECT_EQ(memo.word_left({0, 0}), -1);
  EXPECT_EQ(tab_width(6, 4), 2);
  EXPECT_EQ(tab_width(6, 0), 2);
}

}  // namespace
}  // namespace dv::memo
