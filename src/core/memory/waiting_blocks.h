// The fast path of the tracked allocator: freed small blocks wait, by size, for the next block of that size, and an
// allocation or release that nobody watches takes or keeps one in the caller's code, without a call. Everything else
// goes the general way, out of line in allocator.cpp. Included through allocator.h; only this folder uses it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/memory/block.h"
#include "core/memory/sanitizer.h"
#include "core/trace/trace.h"

namespace dv::memory {

// Blocks that the program holds, waiting ones apart.
inline size_t live_blocks = 0;

// Keeping freed blocks would hide their use from AddressSanitizer.
inline constexpr bool kKeepFreedBlocks = !kUnderAddressSanitizer;

// Most small blocks hold the text of a temporary, which lives for one call, and calloc takes the C library's slow path
// for every one of them. A small block's memory is its extent rounded up to a size class, so that any block of the
// class fits any request of it.
class SmallBlocks {
 public:
  static constexpr size_t memory_size(size_t payload_size) {
    const size_t extent = BlockHeader::extent(payload_size);
    return extent <= kLargest ? (extent + kStep - 1) / kStep * kStep : extent;
  }

  constexpr SmallBlocks() {
    for (size_t i = 0; i < kClasses; ++i) tops_[i] = &stacks_[i].blocks[1];
  }

  // Zeros after the header, which the caller seals: a block is cleared when it is kept. Null when no block of the
  // class waits.
  void* take(size_t payload_size) {
    if (!kKeepFreedBlocks || payload_size > kLargestPayload) return nullptr;
    void**& top = tops_[size_class(payload_size)];
    void* memory = top[-1];
    if (memory) --top;
    return memory;
  }

  // Clears all of the memory but the header, which the next allocation writes anew, so that nothing the block held
  // lingers while it waits. False when the block is to go back to the heap.
  bool keep(void* memory, size_t payload_size) {
    if (!kKeepFreedBlocks || payload_size > kLargestPayload) return false;
    void**& top = tops_[size_class(payload_size)];
    void** const at = top;  // read before the clearing, which the compiler cannot tell from it
    if (reinterpret_cast<uintptr_t>(at) % sizeof(Stack) == 0) return false;
    clear_after_header(memory, memory_size(payload_size));
    *at = memory;
    top = at + 1;
    return true;
  }

 private:
  static constexpr size_t kStep = 16, kLargest = 256, kSlots = 64;  // 63 blocks of a class wait, 133 KiB in all
  static constexpr size_t kClasses = kLargest / kStep + 1;
  static constexpr size_t kLargestPayload = kLargest - BlockHeader::extent(0);
  static_assert(sizeof(BlockHeader) == kStep);
  static_assert(BlockHeader::extent(0) > kStep, "every class is two steps long at least");

  static constexpr size_t size_class(size_t payload_size) { return memory_size(payload_size) / kStep; }

  // A step at a time, which the compiler writes as one store each: the memory of a class is a few steps long. The
  // first step and the last, which are the same or meet in the commonest classes, go without a loop.
  static void clear_after_header(void* memory, size_t memory_size) {
    auto* bytes = static_cast<char*>(memory);
    const size_t last = memory_size - kStep;
    std::memset(bytes + sizeof(BlockHeader), 0, kStep);
    std::memset(bytes + last, 0, kStep);
    for (size_t done = sizeof(BlockHeader) + kStep; done < last; done += kStep) std::memset(bytes + done, 0, kStep);
  }

  // The blocks of a class wait on a stack below its top, from the second slot on. The first slot stays null, which
  // tells an empty stack without a count, and a full stack's top is the next one's start, which its alignment tells.
  struct alignas(kSlots * sizeof(void*)) Stack {
    std::array<void*, kSlots> blocks = {};
  };
  std::array<Stack, kClasses> stacks_ = {};
  std::array<void**, kClasses> tops_ = {};
};

inline constinit SmallBlocks small_blocks;

// While the diagnosis or the trace sees the allocations, every one goes the general way.
inline bool is_watched() { return looks_on(Looking::blocks); }

inline BlockHeader& new_block(void* memory, size_t size) {
  ++live_blocks;
  return BlockHeader::seal(memory, size);
}

// A waiting block sealed for `size`, or null when the allocation is to go the general way. These two are always inline:
// out of line, a DBAPPEND with five FIELDPUT costs 23 instructions more, and a loop of FIELDGET and DBSKIP 3 a record.
[[gnu::always_inline]] inline void* take_waiting(size_t size) {
  if (is_watched()) return nullptr;
  void* memory = small_blocks.take(size);
  return memory ? new_block(memory, size).payload() : nullptr;
}

// True when a whole small block went to wait; false when its release is to go the general way.
[[gnu::always_inline]] inline bool keep_waiting(void* block) {
  if (!block || is_watched()) return false;
  BlockHeader& header = BlockHeader::of(block);
  if (!header.is_intact() || !small_blocks.keep(&header, header.size)) return false;
  --live_blocks;
  return true;
}

}  // namespace dv::memory
