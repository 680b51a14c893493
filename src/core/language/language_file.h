// Language description files:
//
//   # a comment
//   !! ALPHABET
//   'a  'A  'a  ALPG      character, upper case, lower case, classes; the lines are in collating order
//   0x84 142 0204 ALPG
//   !! DAYNAMES           also MONTHNAMES, SCOREBOARD, DIR and LOGICAL: one text a line
//   Sonntag
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/language/language.h"

namespace dv {

struct ParsedLanguage {
  std::optional<Language> language;     // none when the description was refused
  std::vector<std::string> complaints;  // the last one says why; a bad character alone does not refuse it
};

// What the description does not set comes from `base`. Without one that is zeros, and the built-in texts.
ParsedLanguage parse_language(std::string_view description, const Language* base);

}  // namespace dv
