// What looks on while a program runs, and the questions that a fast layer asks of them before it spares the general
// way anything. The onlookers are the traces, which bits of the three debug masks switch on, the allocation log and the
// memory diagnosis. Each fast layer asks one question (a `Looking`), whose answer names everyone who would see what the
// layer skips, and asks it before every call, so that whatever is switched on mid-run sees the next call.
//
// The onlookers lie side by side in one aligned block of 16 bytes, whose last bytes stay zero, so that the questions
// that name every trace, or everyone, read all of it with two loads; the others read only the words they name.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace dv {

struct Onlookers {
  uint32_t masks[3] = {};         // DvDebugMask, DvDebugMask2 and DvDebugMask3 of trace.h
  bool allocation_log = false;    // logging_allocations of core/memory/allocator.h
  bool memory_diagnosis = false;  // memory_diagnosis of core/memory/block.h
  uint8_t zeros[2] = {};
};
static_assert(sizeof(Onlookers) == 16 && std::endian::native == std::endian::little);
alignas(16) inline constinit Onlookers onlookers;

// The bits that switch one family of traces on. Each topic names its own: `constexpr auto kTraceLocks = mask2(0x40);`
struct TraceBits {
  uint32_t first = 0, second = 0, third = 0;

  bool on() const {
    return ((onlookers.masks[0] & first) | (onlookers.masks[1] & second) | (onlookers.masks[2] & third)) != 0;
  }
  constexpr TraceBits operator|(TraceBits other) const {
    return {first | other.first, second | other.second, third | other.third};
  }
  constexpr bool operator==(const TraceBits&) const = default;
};

constexpr TraceBits mask1(uint32_t bits) { return {bits, 0, 0}; }
constexpr TraceBits mask2(uint32_t bits) { return {0, bits, 0}; }
constexpr TraceBits mask3(uint32_t bits) { return {0, 0, bits}; }

// The traces that would miss what a fast layer skips.
inline constexpr TraceBits kTraceRecords = mask1(0x100);  // each record made, put on the temporaries stack, freed
inline constexpr TraceBits kTraceLinks = mask3(0x100);    // each holder that a record, array or block gains or loses
inline constexpr TraceBits kTraceTemporaries = mask2(0x08000000);  // what is on the temporaries stack at each frame end
inline constexpr TraceBits kTraceCallTree = mask1(0xF0000000);     // the calls, their arguments and their answers
inline constexpr TraceBits kTraceReturns = mask1(0x40000000);      // the answer of each call
inline constexpr TraceBits kTraceAllocations = mask3(0x400);       // each block of the allocator
inline constexpr TraceBits kTraceAnyMask = mask1(~0u) | mask2(~0u) | mask3(~0u);

// The onlooker who writes nothing: the top bit of each mask. Every question counts the top bit of each mask that it
// reads, which comes free in the same test, so that while all three are on every fast layer steps aside; a test shows
// by it that both ways answer alike. The first one is part of the call tree, which it follows without a word.
inline constexpr TraceBits kGeneralWay = mask1(1u << 31) | mask2(1u << 31) | mask3(1u << 31);

// What a fast layer skips, which names the question that it asks.
enum class Looking {
  any_trace,       // a message: the member of a driver called in place of it
  anyone,          // a message and the records that the general way makes for it: the first layer of a built-in
  records_made,    // the making of a record, or of one that the general way would make
  holders,         // a holder that a record loses
  shared_holders,  // a holder that an array or a block loses
  records_freed,   // a record that goes back to the pool
  temporaries,     // a temporary that a comparison spares
  blocks,          // a block of the allocator that waits or is taken
  tasks,           // the begin and the end of a task
  frame_ends,      // the place among the caller's temporaries that a block's frame gives a constant that it answers
};

// Those who would see it.
struct Seers {
  TraceBits traces;
  bool log = false, diagnosis = false;
};

constexpr Seers seers_of(Looking what) {
  switch (what) {
    case Looking::any_trace: return {kTraceAnyMask};
    case Looking::anyone: return {kTraceAnyMask, true, true};
    case Looking::records_made: return {kTraceRecords, true};
    case Looking::holders: return {kTraceRecords | kTraceLinks};
    case Looking::shared_holders: return {kTraceLinks};
    case Looking::records_freed: return {kTraceRecords | kTraceLinks, true};
    case Looking::temporaries: return {kTraceRecords | kTraceLinks | kTraceTemporaries, true};
    case Looking::blocks: return {kTraceAllocations, false, true};
    case Looking::tasks: return {kTraceCallTree};
    case Looking::frame_ends: return {kTraceReturns | kTraceTemporaries | kTraceRecords};
  }
  return {kTraceAnyMask, true, true};
}

// The bits that a question reads: the traces that it names, and the top bit of each of their masks.
constexpr TraceBits asked_bits(TraceBits traces) {
  const auto asked = [](uint32_t bits, uint32_t silent) { return bits ? bits | silent : 0; };
  return {asked(traces.first, kGeneralWay.first), asked(traces.second, kGeneralWay.second),
          asked(traces.third, kGeneralWay.third)};
}

// True while anyone who would see `what` looks on. Always inline: `what` is a constant, so the question folds to the
// loads and tests of the words that it names (else DBAPPEND with five FIELDPUT costs 83 instructions more). Nobody
// looks on as a rule, and the hint says so, which keeps each fast layer in the straight line of its caller's code
// (another 14 instructions there, and 3 a record in a loop of FIELDGET and DBSKIP).
[[gnu::always_inline]] inline bool looks_on(Looking what) {
  const Seers seers = seers_of(what);
  if (seers.traces == kTraceAnyMask) {
    // The third mask fills the low half of `high`, and the log and the diagnosis, which such a question names both or
    // neither of, its next two bytes.
    const auto [low, high] = std::bit_cast<std::array<uint64_t, 2>>(onlookers);
    return (low | (seers.log ? high : static_cast<uint32_t>(high))) != 0;
  }
  if ((seers.log && onlookers.allocation_log) || (seers.diagnosis && onlookers.memory_diagnosis) ||
      asked_bits(seers.traces).on()) [[unlikely]]
    return true;
  return false;
}

}  // namespace dv
