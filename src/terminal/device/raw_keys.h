// Raw key codes: what the keyboard delivers and key map files speak of, and their standard INKEY codes.
// Below 256 a raw code is a code page 437 byte.
#pragma once

#include <optional>

namespace dv {

enum RawKey : int {
  kRawBreak = 257,
  kRawDown,
  kRawUp,
  kRawLeft,
  kRawRight,
  kRawHome,
  kRawBackspace,
  kRawF0,  // F1 to F63 follow; from F13 on, each twelve are F1 to F12 with Shift, with Ctrl, with Alt
  kRawDeleteLine = 328,
  kRawDelete = 330,
  kRawInsert,
  kRawCtrlHome = 334,
  kRawCtrlEnd,
  kRawCtrlPageDown,
  kRawCtrlPageUp,
  kRawPageDown,
  kRawPageUp,
  kRawCtrlRight,
  kRawCtrlLeft,
  kRawEnter = 343,
  kRawLowerLeft = 347,
  kRawEnd = 358,
};

// A key without a raw code of its own arrives as this plus its INKEY code.
inline constexpr int kRawInkeyBase = 20000;

inline constexpr int kFunctionKeysInRow = 12;

// The INKEY code of a raw code from 256 to kRawLowerLeft, or of kRawEnd.
std::optional<int> standard_inkey(int raw);

// The raw code of Alt with a letter or a digit.
std::optional<int> raw_alt_key(int character);

}  // namespace dv
