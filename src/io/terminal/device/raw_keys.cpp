#include "io/terminal/device/raw_keys.h"

#include <string_view>

namespace dv {
namespace {

constexpr int kFirstSpecial = 256;

constexpr struct {
  int raw;
  int inkey;
} kStandardKeys[] = {
    {kFirstSpecial, 0},     {kRawDown, 24},       {kRawUp, 5},        {kRawLeft, 19},
    {kRawRight, 4},         {kRawHome, 1},        {kRawBackspace, 8}, {kRawF0 + 1, 28},
    {kRawDelete, 7},        {kRawInsert, 22},     {kRawCtrlHome, 29}, {kRawCtrlEnd, 23},
    {kRawCtrlPageDown, 30}, {kRawCtrlPageUp, 31}, {kRawPageDown, 3},  {kRawPageUp, 18},
    {kRawCtrlRight, 2},     {kRawCtrlLeft, 26},   {kRawEnter, 13},    {kRawLowerLeft, 6},
    {kRawEnd, 6},
};

// INKEY counts downward: the four rows of F1 to F10, then their F11 and F12, then F49 to F63.
int function_key_inkey(int index) {
  constexpr int kRows = 4;
  constexpr int kClassicKeys = 10;
  const int row = index / kFunctionKeysInRow;
  const int key = index % kFunctionKeysInRow;
  if (row >= kRows) return -index;
  if (key < kClassicKeys) return -(row * kClassicKeys + key);
  return -(kRows * kClassicKeys + row * (kFunctionKeysInRow - kClassicKeys) + key - kClassicKeys);
}

// The INKEY codes of the Alt keys run along the rows of the keyboard.
constexpr struct {
  std::string_view keys;
  int first_inkey;
} kAltRows[] = {{"1234567890", 376}, {"qwertyuiop", 272}, {"asdfghjkl", 286}, {"zxcvbnm", 300}};

}  // namespace

std::optional<int> standard_inkey(int raw) {
  for (const auto& key : kStandardKeys) {
    if (key.raw == raw) return key.inkey;
  }
  if (raw > kRawF0 && raw < kRawDeleteLine) return function_key_inkey(raw - (kRawF0 + 1));
  if (raw > kFirstSpecial && raw <= kRawLowerLeft) return raw;
  return std::nullopt;
}

std::optional<int> raw_alt_key(int character) {
  if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
  if (character > 'z') return std::nullopt;
  for (const auto& [keys, first_inkey] : kAltRows) {
    const std::size_t position = keys.find(static_cast<char>(character));
    if (position != keys.npos) return kRawInkeyBase + first_inkey + static_cast<int>(position);
  }
  return std::nullopt;
}

}  // namespace dv
