// Regular expressions, as far as wildcards need them: alternatives "|", groups "()", the repeats "*", "+" and "?", the
// anchors "^" and "$", ".", sets "[a-z]" and "[^a-z]", and "\" to take the next character literally.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace dv {

struct Regex {
  static constexpr int kGroups = 10;  // group 0 is the whole match
  static constexpr size_t kNowhere = std::string_view::npos;

  // One step of the matching machine. Jumps are relative, so a compiled piece can be moved as it is.
  struct Step {
    enum class Kind {
      one_of,      // take a character of `accepted`
      text_start,  // go on only at the start
      text_end,    // go on only at the end
      mark,        // note the position in `marks[first]`
      jump,        // by `first`
      fork,        // try the jump by `first`, then the one by `second`
    };

    Kind kind;
    int first = 0;
    int second = 0;
    std::bitset<256> accepted = {};
  };

  using Marks = std::array<size_t, 2 * kGroups>;

  std::vector<Step> program;
  Marks marks = {};  // of the last match: where each group starts and ends, or kNowhere
};

// A faulty expression raises 318 and gives none.
std::optional<Regex> regcomp(std::string_view expression);

// Finds the leftmost match. Alternatives are tried in order, and repeats take as much as they can.
bool regexec(Regex& regex, std::string_view text);

}  // namespace dv
