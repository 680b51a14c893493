#include "core/memory/allocator.h"

#include <cstdint>
#include <cstdlib>

#include "core/error/raise.h"
#include "core/memory/block.h"
#include "core/memory/diagnosis.h"
#include "core/startup/console.h"
#include "core/trace/callstack.h"
#include "core/trace/trace.h"

namespace dv {
namespace {

constexpr TraceBits kTraceAllocations = mask3(0x400);
constexpr size_t kMaxBlockSize = INT32_MAX;

size_t live_blocks = 0;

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

}  // namespace

void* Mmalloc(size_t size, const char* purpose, AllocationError type, ReportLevel level, SourceLine where) {
  if (memory_diagnosis) diagnose_before_allocation(where);
  void* memory = size <= kMaxBlockSize ? std::calloc(1, BlockHeader::extent(size)) : nullptr;
  if (!memory) {
    if (level < report_threshold) return nullptr;
    report_failure(purpose, type);
    TRACE_ALLOCATOR(where, "-> Mmalloc(%zu) *error* ret=%p", size, memory);
    return nullptr;
  }
  BlockHeader& block = seal(memory, size);
  ++live_blocks;
  if (memory_diagnosis) diagnose_new_block(block, "M", where);
  TRACE_ALLOCATOR(where, "-> Mmalloc(%zu) ret=%p", size, static_cast<void*>(block.payload()));
  return block.payload();
}

void* Mrealloc(void* block, size_t size, const char* purpose, AllocationError type, ReportLevel level,
               SourceLine where) {
  TRACE_ALLOCATOR(where, "-> Mrealloc(%p,%zu)", block, size);
  if (!block) return Mmalloc(size, purpose, type, level, where);
  BlockHeader& old = BlockHeader::of(block);
  if (memory_diagnosis) diagnose_before_resize(old, size, where);
  Mcheck(block, where);

  void* memory = size <= kMaxBlockSize ? std::realloc(&old, BlockHeader::extent(size)) : nullptr;
  BlockHeader& current = memory ? seal(memory, size) : old;
  if (memory_diagnosis) diagnose_new_block(current, "MR", where);
  if (memory) return current.payload();
  if (level >= report_threshold) report_failure(purpose, type);
  return nullptr;
}

void Mfree(void* block, SourceLine where) {
  TRACE_ALLOCATOR(where, "-> Mfree(%p)", block);
  if (!block) return;
  BlockHeader& header = BlockHeader::of(block);
  --live_blocks;
  if (memory_diagnosis && !diagnose_release(header, where)) return;
  Mcheck(block, where);
  std::free(&header);
}

size_t live_block_count() { return live_blocks; }

}  // namespace dv
