// Trace output. Every line goes to standard error and is switched on by bits of the three debug masks; onlookers.h
// names the bits of the traces that the fast layers step aside for.
#pragma once

#include <cstdint>

#include "core/trace/onlookers.h"
#include "core/util/scope.h"

namespace dv {

inline constinit uint32_t& DvDebugMask = onlookers.masks[0];
inline constinit uint32_t& DvDebugMask2 = onlookers.masks[1];
inline constinit uint32_t& DvDebugMask3 = onlookers.masks[2];

inline constexpr TraceBits kTraceAccessors = mask1(0x01);
inline constexpr TraceBits kTraceObjects = mask1(0x08);
inline constexpr TraceBits kTraceAreas = mask1(0x40);
inline constexpr TraceBits kTraceCalls = mask1(0x10000000);
inline constexpr TraceBits kTraceArguments = mask1(0x20000000);
inline constexpr TraceBits kTraceFirstMask = mask1(~0u);

// Writes to standard error and flushes.
[[gnu::format(printf, 1, 2), gnu::cold]] void trace(const char* pattern, ...);

// One trace line. No argument is evaluated while the bits are off.
#define DV_TRACE(bits, ...) ((bits).on() ? ::dv::trace(__VA_ARGS__) : void())

// Time stamps, in a buffer that the next call overwrites.
enum class Stamp { date_and_time = 0, time = 1 };
const char* vgs_timestamp(Stamp which);
const char* vgs_timestr();
double vgs_daysecs();  // since local midnight

void vgs_traceEnter(const char* name);
void vgs_traceLeave(const char* name);
void vgs_proflog(const char* text);

// Shows a native built-in in the call tree, from here to the end of the scope.
class [[nodiscard]] TracedCall : Pinned {
 public:
  explicit TracedCall(const char* name) : name_(name) {
    if (kTraceCallTree.on()) vgs_traceEnter(name_);
  }
  ~TracedCall() {
    if (kTraceCallTree.on()) vgs_traceLeave(name_);
  }

 private:
  const char* name_;
};

}  // namespace dv
