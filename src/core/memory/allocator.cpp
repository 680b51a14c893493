#include "core/memory/allocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/error/raise.h"
#include "core/memory/block.h"
#include "core/memory/diagnosis.h"
#include "core/startup/console.h"
#include "core/trace/callstack.h"
#include "core/trace/trace.h"

namespace dv {
namespace {

constexpr size_t kMaxBlockSize = INT32_MAX;

using memory::new_block;
using memory::small_blocks;
using memory::SmallBlocks;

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

[[gnu::cold]] void* failed_allocation(size_t size, const char* purpose, AllocationError type, ReportLevel level,
                                      SourceLine where) {
  if (level < report_threshold) return nullptr;
  report_failure(purpose, type);
  TRACE_ALLOCATOR(where, "-> Mmalloc(%zu) *error* ret=%p", size, nullptr);
  return nullptr;
}

[[gnu::cold]] void trace_allocation(size_t size, const void* payload, SourceLine where) {
  TRACE_ALLOCATOR(where, "-> Mmalloc(%zu) ret=%p", size, payload);
}

[[gnu::cold]] void trace_release(const void* payload, SourceLine where) {
  TRACE_ALLOCATOR(where, "-> Mfree(%p)", payload);
}

}  // namespace

namespace memory {

// Where no block of the size waits, and wherever the allocations are diagnosed or traced.
void* allocate(size_t size, const char* purpose, AllocationError type, ReportLevel level, SourceLine where) {
  if (memory_diagnosis) diagnose_before_allocation(where);
  void* memory = nullptr;
  if (size <= kMaxBlockSize) {
    memory = small_blocks.take(size);
    if (!memory) memory = std::calloc(1, SmallBlocks::memory_size(size));
  }
  if (!memory) [[unlikely]]
    return failed_allocation(size, purpose, type, level, where);
  BlockHeader& block = new_block(memory, size);
  if (memory_diagnosis) diagnose_new_block(block, "M", where);
  if (kTraceAllocations.on()) trace_allocation(size, block.payload(), where);
  return block.payload();
}

}  // namespace memory

void* Mrealloc(void* block, size_t size, const char* purpose, AllocationError type, ReportLevel level,
               SourceLine where) {
  TRACE_ALLOCATOR(where, "-> Mrealloc(%p,%zu)", block, size);
  if (!block) return Mmalloc(size, purpose, type, level, where);
  BlockHeader& old = BlockHeader::of(block);
  if (memory_diagnosis) diagnose_before_resize(old, size, where);
  Mcheck(block, where);

  void* memory = size <= kMaxBlockSize ? std::realloc(&old, SmallBlocks::memory_size(size)) : nullptr;
  BlockHeader& current = memory ? BlockHeader::seal(memory, size) : old;
  if (memory_diagnosis) diagnose_new_block(current, "MR", where);
  if (memory) return current.payload();
  if (level >= report_threshold) report_failure(purpose, type);
  return nullptr;
}

namespace memory {

void release(void* block, bool clear, SourceLine where) {
  if (kTraceAllocations.on()) trace_release(block, where);
  if (!block) return;
  BlockHeader& header = BlockHeader::of(block);
  --live_blocks;
  if (memory_diagnosis && !diagnose_release(header, where)) return;  // poisoned, which overwrites the payload
  Mcheck(block, where);
  if (small_blocks.keep(&header, header.size)) return;
  if (clear) std::memset(block, 0, header.size);
  std::free(&header);
}

}  // namespace memory

size_t live_block_count() { return memory::live_blocks; }

}  // namespace dv
