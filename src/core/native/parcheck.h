// Testing one argument of a native routine against a set of type letters.
#pragma once

#include <string_view>

#include "core/author/args.h"

namespace dv {

// What the routine is to do about the argument.
enum ParResult : unsigned { kParUse = 0, kParDefault = 32, kParReturn = 256 };

// A flag word joins one "missing" and one "wrong" choice. A raise answers kParUse unless the word also holds another
// ParResult: `kMissingRaises | kWrongRaises | kParReturn`. A missing argument that is used reads as NIL.
inline constexpr unsigned kMissingRaises = 3;  // error 316
inline constexpr unsigned kMissingDefaults = 5;
inline constexpr unsigned kMissingReturns = 7;
inline constexpr unsigned kWrongRaises = 8;  // error 312
inline constexpr unsigned kWrongDefaults = 16;
inline constexpr unsigned kWrongReturns = 24;

// What `vgs_parcheck` does about an argument that is missing or of none of the types.
ParResult refused_argument(Args args, int index, unsigned flag_word);

// `index` counts from 0, and so does the "arg # %d" of the errors. Without a "missing" choice the answer for a missing
// argument is kParDefault; without a "wrong" one any type is used. Inline, since built-ins check an argument of the
// right type on every call: the sets are so short that a loop over them beats the call of memchr.
inline ParResult vgs_parcheck(Args args, int index, std::string_view type_letters, unsigned flag_word) {
  if (index < args.count()) {
    const char given = letter(args[index].type());
    for (const char wanted : type_letters) {
      if (wanted == given) return kParUse;
    }
  }
  return refused_argument(args, index, flag_word);
}

}  // namespace dv
