#include "app/cut.h"

#include <gmock/gmock.h>

#include "core/runtime.h"
#include "core/settings.h"

namespace dv::app {
namespace {

// A cut replaces as STRTRAN does, also where a NUL in either text or the most replacements of one call make a
// difference, whether NUL ends a text or not.
TEST(Cut, ReplacesAsStrtranDoes) {
  using namespace std::string_literals;
  const struct {
    std::string text, old_text, new_text;
  } cases[] = {
      {"a\nb\nc", "\n", "\r\n"},
      {"x\r\r\ny\r\r", "\r\r", "\r"},
      {"aaa", "aa", "b"},
      {"</span>", "</span>", ""},
      {std::string(70000, 'a'), "a", "b"},  // beyond the most that one call replaces
      {"a\0a\0b"s, "a", "b"},
      {"a\0b"s, "\0"s, "-"},
      {"ab", "b", "\0"s},
  };
  for (const int nul_is_ordinary : {0, 1}) {
    const ScopedValue zero_byte(switches[Switch::zerobyte], nul_is_ordinary);
    for (const auto& c : cases) {
      const TemporaryScope temporaries;
      const std::string expected = call("strtran", c.text, c.old_text, c.new_text).string();
      EXPECT_EQ(Cut(c.text).replace(c.old_text, c.new_text).text(), expected)
          << c.text.substr(0, 20) << " / " << c.old_text << ", NUL ordinary: " << nul_is_ordinary;
    }
  }
  EXPECT_EQ(Cut(std::string(70000, 'a')).replace("a", "b").text(), std::string(65534, 'b') + std::string(4466, 'a'));
}

}  // namespace
}  // namespace dv::app
