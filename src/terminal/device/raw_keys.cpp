#include "terminal/device/raw_keys.h"

#include <string_view>

#include "core/keyboard/keys.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr int kFirstSpecial = 256;
constexpr std::string_view kDigitRow = "1234567890";
constexpr int kAltOne = 376;  // the other digits follow as on the keyboard

constexpr struct {
  int raw;
  int inkey;
} kStandardKeys[] = {
    {kFirstSpecial, key::none},
    {kRawDown, key::down},
    {kRawUp, key::up},
    {kRawLeft, key::left},
    {kRawRight, key::right},
    {kRawHome, key::home},
    {kRawBackspace, key::backspace},
    {kRawF0 + 1, key::f1},
    {kRawDelete, key::del},
    {kRawInsert, key::insert},
    {kRawCtrlHome, key::ctrl_home},
    {kRawCtrlEnd, key::ctrl_end},
    {kRawCtrlPageDown, key::ctrl_page_down},
    {kRawCtrlPageUp, key::ctrl_page_up},
    {kRawPageDown, key::page_down},
    {kRawPageUp, key::page_up},
    {kRawCtrlRight, key::ctrl_right},
    {kRawCtrlLeft, key::ctrl_left},
    {kRawEnter, key::enter},
    {kRawLowerLeft, key::end},
    {kRawEnd, key::end},
};

// INKEY counts downward: the four rows of F1 to F10, then their F11 and F12, then F49 to F63.
int function_key_inkey(int index) {
  constexpr int kRows = 4;
  constexpr int kClassicKeys = 10;
  const int row = index / kFunctionKeysInRow;
  const int column = index % kFunctionKeysInRow;
  if (row >= kRows) return -index;
  if (column < kClassicKeys) return -(row * kClassicKeys + column);
  return -(kRows * kClassicKeys + row * (kFunctionKeysInRow - kClassicKeys) + column - kClassicKeys);
}

}  // namespace

std::optional<int> standard_inkey(int raw) {
  for (const auto& entry : kStandardKeys) {
    if (entry.raw == raw) return entry.inkey;
  }
  if (raw > kRawF0 && raw < kRawDeleteLine) return function_key_inkey(raw - (kRawF0 + 1));
  if (raw > kFirstSpecial && raw <= kRawLowerLeft) return raw;
  return std::nullopt;
}

std::optional<int> raw_alt_key(int character) {
  if (character > 'z') return std::nullopt;
  const char upper = ascii_upper(static_cast<char>(character));
  if (is_ascii_upper(upper)) return kRawInkeyBase + key::alt(upper);
  const std::size_t position = kDigitRow.find(upper);
  if (position == kDigitRow.npos) return std::nullopt;
  return kRawInkeyBase + kAltOne + static_cast<int>(position);
}

}  // namespace dv
