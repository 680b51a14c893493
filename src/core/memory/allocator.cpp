#include "core/memory/allocator.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/error/raise.h"
#include "core/memory/block.h"
#include "core/memory/diagnosis.h"
#include "core/memory/sanitizer.h"
#include "core/startup/console.h"
#include "core/trace/callstack.h"
#include "core/trace/trace.h"

namespace dv {
namespace {

constexpr TraceBits kTraceAllocations = mask3(0x400);
constexpr size_t kMaxBlockSize = INT32_MAX;

size_t live_blocks = 0;

// Keeping freed blocks would hide their use from AddressSanitizer.
constexpr bool kKeepFreedBlocks = !kUnderAddressSanitizer;

// Freed small blocks wait here, by size, for the next block of that size: most small blocks hold the text of a
// temporary, which lives for one call, and calloc takes the C library's slow path for every one of them. A small
// block's memory is its extent rounded up to a size class, so that any block of the class fits any request of it.
class SmallBlocks {
 public:
  static size_t memory_size(size_t payload_size) {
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

constinit SmallBlocks small_blocks;

// Turns memory of the heap into a block.
BlockHeader& seal(void* memory, size_t size) {
  auto& block = *static_cast<BlockHeader*>(memory);
  block = {size, memory_diagnosis ? 0 : kMadeBeforeDiagnosis};
  block.payload()[size] = '\0';
  block.payload()[size + 1] = kGuardByte;
  return block;
}

void report_failure(const char* purpose, AllocationError type) {
  switch (type) {
    case ERRTYP_IO: vgs_rte_io(Err::no_memory, purpose); break;
    case ERRTYP_RTE: vgs_rte(Err::no_memory, purpose); break;
    case ERRTYP_FTL:
    case ERRTYP_INT: vgs_rte_fatal(Err::no_memory, purpose);
    case ERRTYP_RAW:
      OpenConsole();
      trace("\n\r\n\r*** FATAL ERROR: not enough memory\n\r%s\n\r\n\r", purpose);
      pause_for_reader(kLongPause);
      break;
  }
}

void trace_origin(SourceLine where) {
  trace(" from %s/%d %s %s\n", where.file_name(), where.line, vgsCallstack(), vgsCCallstack());
}

#define TRACE_ALLOCATOR(where, ...) (kTraceAllocations.on() ? (trace(__VA_ARGS__), trace_origin(where)) : void())

// Out of line, so that an allocation that succeeds untraced saves no registers for them.
[[gnu::cold, gnu::noinline]] void* failed_allocation(size_t size, const char* purpose, AllocationError type,
                                                     ReportLevel level, SourceLine where) {
  if (level < report_threshold) return nullptr;
  report_failure(purpose, type);
  TRACE_ALLOCATOR(where, "-> Mmalloc(%zu) *error* ret=%p", size, nullptr);
  return nullptr;
}

[[gnu::cold, gnu::noinline]] void trace_allocation(size_t size, const void* payload, SourceLine where) {
  TRACE_ALLOCATOR(where, "-> Mmalloc(%zu) ret=%p", size, payload);
}

[[gnu::cold, gnu::noinline]] void trace_release(const void* payload, SourceLine where) {
  TRACE_ALLOCATOR(where, "-> Mfree(%p)", payload);
}

BlockHeader& new_block(void* memory, size_t size) {
  ++live_blocks;
  return seal(memory, size);
}

// Where no block of the size waits, and wherever the allocations are diagnosed or traced.
[[gnu::noinline]] void* allocate(size_t size, const char* purpose, AllocationError type, ReportLevel level,
                                 SourceLine where) {
  if (memory_diagnosis) diagnose_before_allocation(where);
  void* memory = nullptr;
  if (size <= kMaxBlockSize) {
    const size_t memory_size = SmallBlocks::memory_size(size);
    memory = small_blocks.take(memory_size);
    if (!memory) memory = std::calloc(1, memory_size);
  }
  if (!memory) [[unlikely]]
    return failed_allocation(size, purpose, type, level, where);
  BlockHeader& block = new_block(memory, size);
  if (memory_diagnosis) diagnose_new_block(block, "M", where);
  if (kTraceAllocations.on()) trace_allocation(size, block.payload(), where);
  return block.payload();
}

bool is_watched() { return memory_diagnosis || kTraceAllocations.on(); }

}  // namespace

// Most small blocks are taken from those that wait, without a call.
void* Mmalloc(size_t size, const char* purpose, AllocationError type, ReportLevel level, SourceLine where) {
  if (!is_watched() && size <= kMaxBlockSize) {
    if (void* memory = small_blocks.take(SmallBlocks::memory_size(size))) return new_block(memory, size).payload();
  }
  return allocate(size, purpose, type, level, where);
}

void* Mrealloc(void* block, size_t size, const char* purpose, AllocationError type, ReportLevel level,
               SourceLine where) {
  TRACE_ALLOCATOR(where, "-> Mrealloc(%p,%zu)", block, size);
  if (!block) return Mmalloc(size, purpose, type, level, where);
  BlockHeader& old = BlockHeader::of(block);
  if (memory_diagnosis) diagnose_before_resize(old, size, where);
  Mcheck(block, where);

  void* memory = size <= kMaxBlockSize ? std::realloc(&old, SmallBlocks::memory_size(size)) : nullptr;
  BlockHeader& current = memory ? seal(memory, size) : old;
  if (memory_diagnosis) diagnose_new_block(current, "MR", where);
  if (memory) return current.payload();
  if (level >= report_threshold) report_failure(purpose, type);
  return nullptr;
}

namespace {

[[gnu::noinline]] void release(void* block, bool clear, SourceLine where) {
  if (kTraceAllocations.on()) trace_release(block, where);
  if (!block) return;
  BlockHeader& header = BlockHeader::of(block);
  --live_blocks;
  if (memory_diagnosis && !diagnose_release(header, where)) return;  // poisoned, which overwrites the payload
  Mcheck(block, where);
  if (small_blocks.keep(&header, SmallBlocks::memory_size(header.size))) return;
  if (clear) std::memset(block, 0, header.size);
  std::free(&header);
}

// Most small blocks that are whole go to wait for the next allocation of their size, without a call.
[[gnu::always_inline]] inline bool kept_waiting(void* block) {
  if (!block || is_watched()) return false;
  BlockHeader& header = BlockHeader::of(block);
  if (!header.is_intact() || !small_blocks.keep(&header, SmallBlocks::memory_size(header.size))) return false;
  --live_blocks;
  return true;
}

}  // namespace

void Mfree(void* block, SourceLine where) {
  if (!kept_waiting(block)) release(block, false, where);
}

void Mfree_cleared(void* block, SourceLine where) {
  if (!kept_waiting(block)) release(block, true, where);
}

size_t live_block_count() { return live_blocks; }

}  // namespace dv
