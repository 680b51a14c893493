// The state of the modifier keys and mouse buttons, as INKEYSTATUS() reports it.
#pragma once

#include <cstdint>

#include "core/trace/trace.h"
#include "core/util/format.h"

namespace dv {

inline constexpr TraceBits kTraceKeyboard = mask1(0x00080000) | mask2(0x00080000);

enum KeyStatus : uint32_t {
  kStatusInsert = 1,
  kStatusShift = 2,
  kStatusCapsLock = 4,
  kStatusNumLock = 8,
  kStatusScrollLock = 16,
  kStatusMenuKey = 32,
  kStatusCtrl = 64,
  kStatusAlt = 128,
  kStatusLeftSystemKey = 256,
  kStatusRightSystemKey = 512,
  kStatusMetaKey = 1024,
  kStatusLeftButton = 0x8000,
  kStatusMiddleButton = 0x10000,
  kStatusRightButton = 0x20000,
  kStatusButtonShift = 0x100000,
  kStatusButtonAlt = 0x200000,
  kStatusButtonCtrl = 0x400000,
  kStatusDoubleClick = 0x800000,
};

enum StatusChange : int { kToggleStatus = -1, kClearStatus = 0, kSetStatus = 1 };

uint32_t vgsInkeyStatus();

// kStatusInsert on its own changes only while flags.inkey_status_guard is on, and SET INSERT then follows it.
void vgsSetInkeyStatus(uint32_t bits, int change, SourceLine where = SourceLine::here());

// Installed by the i/o mode: brings the status up to date.
inline void (*refresh_key_status)() = nullptr;

// They bracket a timed wait for a key and a stop in the debugger.
inline void vgsWaitHookBegin() {}
inline void vgsWaitHookEnd() {}

}  // namespace dv
