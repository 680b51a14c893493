// Frame strings, in code page 437: clockwise from the top-left corner, corner and side in turn.
#pragma once

#include <string>

namespace dv {

inline char vgsBoxFillChar = ' ';

// The frames 0 to 15; any other number is 0. Of 0 to 3 and 8 to 11 the fill character follows; the next four of each
// are the same frames without it.
std::string vgsBoxFrameChars(int number);

}  // namespace dv
