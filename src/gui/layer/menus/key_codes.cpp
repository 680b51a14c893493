#include "gui/layer/menus/key_codes.h"

namespace dv {
namespace {

// Latin-1 keys are their code; the special keys of the old numbering lie between these.
constexpr int kLastOldSpecialKey = 0xFFFF;

}  // namespace

QKeyCombination toolkit_key(int old_code) {
  Qt::KeyboardModifiers modifiers;
  if (old_code & kOldShift) modifiers |= Qt::ShiftModifier;
  if (old_code & kOldCtrl) modifiers |= Qt::ControlModifier;
  if (old_code & kOldAlt) modifiers |= Qt::AltModifier;
  int key = old_code & ~kOldModifiers;
  if (key >= kOldSpecialKeys && key < kLastOldSpecialKey) key = key - kOldSpecialKeys + kSpecialKeys;
  return QKeyCombination(modifiers, static_cast<Qt::Key>(key));
}

}  // namespace dv
