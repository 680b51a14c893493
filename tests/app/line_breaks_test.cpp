#include "app/line_breaks.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>

namespace dv::app {
namespace {

using namespace std::string_literals;

// The lines of a chunk, checked against the line feeds that they hold.
std::string_view counted(Lines lines) {
  EXPECT_EQ(lines.breaks, std::ranges::count(lines.text, '\n')) << testing::PrintToString(lines.text);
  return lines.text;
}

// Each chunk goes through a page's lines and through with_line_breaks alone, and both give what it becomes; the page's
// lines know how many line feeds it then holds.
TEST(PageLines, BreakChunksAsWithLineBreaksDoes) {
  const struct {
    std::string chunk, lines;
  } cases[] = {
      {"a\nb", "a\r\nb"},
      {"\n\nab\n", "\r\n\r\nab\r\n"},
      {"a\r\nb\n", "a\r\nb\r\n"},  // a carriage return of its own
      {"a\rb\nc", "a\rb\r\nc"},
      {"x\r\r\ny\r\r", "x\r\r\ny\r"},           // STRTRAN's way: the first pair is replaced, then the next
      {"x\0y\nz\0"s, "x y\r\nz "},              // a NUL is a blank
      {"\0\0"s, "  \r\n "},                     // a blank then, but not a line break
      {"one two three", "one two \r\n three"},  // broken at the last blank
      {"nothing", "\r\nnothing"},
      {"a\rb", "\r\na\rb"},
      {"", "\r\n"},
  };
  PageLines page;
  for (const auto& c : cases) {
    EXPECT_EQ(with_line_breaks(c.chunk), c.lines) << testing::PrintToString(c.chunk);
    EXPECT_EQ(counted(page.of(c.chunk)), c.lines) << testing::PrintToString(c.chunk);
  }
}

// Chunks of a page's size, one after another in the same buffer: long lines and short ones, no line at all, and now
// and then a byte that the buffer's own way stands aside for.
TEST(PageLines, ReusesItsBufferForEveryKindOfChunk) {
  std::mt19937 random(7);
  const std::string alphabet = "ab <>=\"\n";
  PageLines page;
  for (int chunk_number = 0; chunk_number < 300; ++chunk_number) {
    const size_t size = chunk_number % 10 == 9 ? random() % 2048 : 2048;
    const int feed_odds = chunk_number % 4 == 0 ? 5000 : 60;  // how many bytes a line feed comes in, about
    std::string chunk(size, ' ');
    for (char& byte : chunk) {
      byte = random() % feed_odds == 0 ? '\n' : alphabet[random() % (alphabet.size() - 1)];
    }
    if (chunk_number % 7 == 3) chunk[random() % size] = "\r\0"[chunk_number % 2];
    EXPECT_EQ(counted(page.of(chunk)), with_line_breaks(chunk)) << "chunk " << chunk_number;
  }
}

}  // namespace
}  // namespace dv::app
