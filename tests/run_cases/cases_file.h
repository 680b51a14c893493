// The .cases format, which docs/architecture.md describes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dv::test {

struct Step {
  int line = 0;
  std::string expression;
  std::string expected;  // empty when the line has no expectation, which nothing satisfies
};

struct Case {
  std::string title;
  std::vector<Step> steps;
};

std::vector<Case> parse_cases(std::string_view text);

// `actual` is a value as `show` writes it, or "!N".
bool satisfies(std::string_view actual, std::string_view expected);

}  // namespace dv::test
