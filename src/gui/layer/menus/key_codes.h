// The key codes of the key table and of accelerators: the old toolkit's, where special keys count from 0x1000 and the
// modifiers sit in bits 21 to 23. The present toolkit counts special keys from 0x01000000.
#pragma once

#include <QKeyCombination>

namespace dv {

enum OldModifier : int { kOldShift = 0x200000, kOldCtrl = 0x400000, kOldAlt = 0x800000 };
inline constexpr int kOldModifiers = kOldShift | kOldCtrl | kOldAlt;
inline constexpr int kOldSpecialKeys = 0x1000;
inline constexpr int kSpecialKeys = 0x01000000;

// A key of the table, with old modifiers, as the toolkit's key and modifiers.
QKeyCombination toolkit_key(int old_code);

}  // namespace dv
