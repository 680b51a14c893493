#include "app/fit.h"

#include <gmock/gmock.h>

namespace dv::app {
namespace {

TEST(CutTo, FallsBeforeASequenceThatItWouldSplit) {
  const struct {
    std::string_view text;
    size_t width;
    std::string_view kept;
  } cases[] = {
      {"abc", 5, "abc"},
      {"ab\xC3\xA9", 3, "ab"},    // two bytes, cut after the first
      {"a\xE2\x82\xAC", 3, "a"},  // three bytes, cut inside
      {"a\xE2\x82\xAC"
       "b",
       4, "a\xE2\x82\xAC"},                     // the cut falls after the sequence
      {"\xF0\x9F\x98\x80x", 2, ""},             // four bytes, from the start
      {"ab\xE9z", 3, "ab\xE9"},                 // Latin-1: cut at the width
      {"ab\xC3z", 3, "ab\xC3"},                 // a lead byte with no sequence after it
      {"ab\x80\x80\x80\x80", 4, "ab\x80\x80"},  // continuation bytes with no lead
  };
  for (const auto& c : cases) EXPECT_EQ(cut_to(c.text, c.width), c.kept) << c.text;
}

}  // namespace
}  // namespace dv::app
