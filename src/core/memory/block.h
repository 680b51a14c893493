// A block of the tracked allocator, and what the allocator tells the diagnosis. Included through allocator.h, for the
// allocator's fast path; only this folder uses it.
//
//   BlockHeader (16 bytes) | payload (size bytes) | NUL | kGuardByte
#pragma once

#include <cstddef>
#include <cstring>

#include "core/trace/onlookers.h"
#include "core/util/format.h"

namespace dv {

inline constexpr char kGuardByte = '\xA7';

inline constexpr size_t kMadeBeforeDiagnosis = 0xA7A7A7A7;

inline constinit bool& memory_diagnosis = onlookers.memory_diagnosis;

struct alignas(16) BlockHeader {
  static constexpr char kTrailer[] = {'\0', kGuardByte};
  static constexpr size_t kTrailerSize = sizeof(kTrailer);

  static BlockHeader& of(const void* payload) { return static_cast<BlockHeader*>(const_cast<void*>(payload))[-1]; }
  static constexpr size_t extent(size_t payload_size) { return sizeof(BlockHeader) + payload_size + kTrailerSize; }

  // Turns memory of the heap, or a block that waited, into a block of `size`.
  static BlockHeader& seal(void* memory, size_t size) {
    auto& block = *static_cast<BlockHeader*>(memory);
    block = {size, memory_diagnosis ? 0 : kMadeBeforeDiagnosis};
    std::memcpy(block.payload() + size, kTrailer, kTrailerSize);
    return block;
  }

  char* payload() { return reinterpret_cast<char*>(this + 1); }
  bool is_intact() { return std::memcmp(payload() + size, kTrailer, kTrailerSize) == 0; }  // one comparison

  size_t size;
  size_t diagnosis_mark;  // tells the blocks that are older than the diagnosis
};

// Called only while `memory_diagnosis` is on.
void diagnose_before_allocation(SourceLine where);
void diagnose_new_block(BlockHeader& block, const char* event, SourceLine where);
void diagnose_before_resize(BlockHeader& block, size_t new_size, SourceLine where);
// False when the block is to be kept from the heap.
bool diagnose_release(BlockHeader& block, SourceLine where);

}  // namespace dv
