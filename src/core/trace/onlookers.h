// What looks on while a program runs: the three debug masks, which switch the traces on, and the allocation log. A
// fast layer steps aside while those that it names (`Looking`) look on, and asks before every call, so that whatever
// is switched on mid-run sees the next call. They lie side by side in one aligned block of 16 bytes, whose last bytes
// stay zero, so that one such test reads all of them with two loads.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace dv {

struct Onlookers {
  uint32_t masks[3] = {};       // DvDebugMask, DvDebugMask2 and DvDebugMask3 of trace.h
  bool allocation_log = false;  // logging_allocations of core/memory/allocator.h
  uint8_t zeros[3] = {};
};
static_assert(sizeof(Onlookers) == 16 && std::endian::native == std::endian::little);
alignas(16) inline constinit Onlookers onlookers;

// Which of them a fast layer steps aside for.
enum class Looking { any_trace, any_trace_or_log };

using OnlookerWords = std::array<uint64_t, 2>;

inline bool looks_on(Looking who) {
  const auto [low, high] = std::bit_cast<OnlookerWords>(onlookers);
  // The third mask fills the low half of `high`.
  return (low | (who == Looking::any_trace ? static_cast<uint32_t>(high) : high)) != 0;
}

}  // namespace dv
