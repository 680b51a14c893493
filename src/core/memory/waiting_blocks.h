// The fast path of the tracked allocator: freed small blocks wait, by size, for the next block of that size, and an
// allocation or release that nobody watches takes or keeps one in the caller's code, without a call. Everything else
// goes the general way, out of line in allocator.cpp. Included through allocator.h; only this folder uses it.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

#include "core/memory/block.h"
#include "core/memory/sanitizer.h"
#include "core/trace/trace.h"

namespace dv::memory {

inline constexpr TraceBits kTraceAllocations = mask3(0x400);

// Blocks that the program holds, waiting ones apart.
inline size_t live_blocks = 0;

// Keeping freed blocks would hide their use from AddressSanitizer.
inline constexpr bool kKeepFreedBlocks = !kUnderAddressSanitizer;

// Most small blocks hold the text of a temporary, which lives for one call, and calloc takes the C library's slow path
// for every one of them. A small block's memory is its extent rounded up to a size class, so that any block of the
// class fits any request of it.
class SmallBlocks {
 public:
  static constexpr size_t kLargestPayload = 256 - BlockHeader::extent(0);

  static constexpr size_t memory_size(size_t payload_size) {
    const size_t extent = BlockHeader::extent(payload_size);
    return extent <= kLargest ? (extent + kStep - 1) / kStep * kStep : extent;
  }

  // Zeros after the header, which the caller seals: a block is cleared when it is kept. Null when no block of the
  // class waits.
  void* take(size_t memory_size) {
    if (!kKeepFreedBlocks || memory_size > kLargest) return nullptr;
    const size_t size_class = memory_size / kStep;
    size_t& count = counts_[size_class];
    if (count == 0) return nullptr;
    return blocks_[size_class][--count];
  }

  // Clears all of the memory but the header, which the next allocation writes anew, so that nothing the block held
  // lingers while it waits. False when the block is to go back to the heap.
  bool keep(void* memory, size_t memory_size) {
    if (!kKeepFreedBlocks || memory_size > kLargest) return false;
    const size_t size_class = memory_size / kStep;
    const size_t count = counts_[size_class];  // read before the clearing, which the compiler cannot tell from it
    if (count == kKept) return false;
    clear_after_header(memory, memory_size);
    blocks_[size_class][count] = memory;
    counts_[size_class] = count + 1;
    return true;
  }

 private:
  static constexpr size_t kStep = 16, kLargest = 256, kKept = 64;  // at most 136 KiB wait
  static constexpr size_t kClasses = kLargest / kStep + 1;
  static_assert(sizeof(BlockHeader) == kStep);
  static_assert(BlockHeader::extent(0) > kStep, "every class is two steps long at least");

  // A step at a time, which the compiler writes as one store each: the memory of a class is a few steps long. The
  // first step and the last, which are the same or meet in the commonest classes, go without a loop.
  static void clear_after_header(void* memory, size_t memory_size) {
    auto* bytes = static_cast<char*>(memory);
    const size_t last = memory_size - kStep;
    std::memset(bytes + sizeof(BlockHeader), 0, kStep);
    std::memset(bytes + last, 0, kStep);
    for (size_t done = sizeof(BlockHeader) + kStep; done < last; done += kStep) std::memset(bytes + done, 0, kStep);
  }

  // Apart, so that the blocks of a class are a power of two long and found with a shift.
  std::array<size_t, kClasses> counts_ = {};
  std::array<std::array<void*, kKept>, kClasses> blocks_ = {};
};

inline constinit SmallBlocks small_blocks;

// While the diagnosis or the trace sees the allocations, every one goes the general way.
inline bool is_watched() { return memory_diagnosis || kTraceAllocations.on(); }

inline BlockHeader& new_block(void* memory, size_t size) {
  ++live_blocks;
  return BlockHeader::seal(memory, size);
}

// A waiting block sealed for `size`, or null when the allocation is to go the general way.
[[gnu::always_inline]] inline void* take_waiting(size_t size) {
  if (is_watched() || size > SmallBlocks::kLargestPayload) return nullptr;
  void* memory = small_blocks.take(SmallBlocks::memory_size(size));
  return memory ? new_block(memory, size).payload() : nullptr;
}

// True when a whole small block went to wait; false when its release is to go the general way.
[[gnu::always_inline]] inline bool keep_waiting(void* block) {
  if (!block || is_watched()) return false;
  BlockHeader& header = BlockHeader::of(block);
  if (!header.is_intact() || !small_blocks.keep(&header, SmallBlocks::memory_size(header.size))) return false;
  --live_blocks;
  return true;
}

}  // namespace dv::memory
