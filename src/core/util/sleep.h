#pragma once

#include "platform/clock.h"

namespace dv {

// The pause of every retry loop. Even a request for no time gives other processes a moment.
inline void vgsSleepMs(int milliseconds) {
  constexpr int kShortPauseMs = 5;
  platform::sleep_ms(milliseconds > 0 ? milliseconds : kShortPauseMs);
}

}  // namespace dv
