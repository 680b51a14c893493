// What the screens' translation of keys and mouse events shares with the rest of the layer.
#pragma once

namespace dv {

// The INKEY event-mask bits of a screen's collect mode.
enum CollectBits : int {
  kCollectMove = 1,
  kCollectLeftDown = 2,
  kCollectLeftUp = 4,
  kCollectRightDown = 8,
  kCollectRightUp = 16,
  kCollectMiddleDown = 32,
  kCollectMiddleUp = 64,
  kCollectKeyboard = 128,
  kCollectWheel = 256,
  kCollectLockKeys = 512,
};

// What _translateKeyEvent answers for a key that it leaves to the widget.
inline constexpr int kNotTranslated = -99999;

// Scroll Lock (1), Caps Lock (2) or Num Lock (3) as the keyboard has it now; 0 for other n.
int lockKeyState(int n);
// Sets the INKEY status bits of the three locks from the keyboard.
void DvGuiSyncLockKeys();

}  // namespace dv
