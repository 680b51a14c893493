// The tracked allocator. A block is 16-byte aligned, knows its size, and is followed by a NUL and a guard byte.
#pragma once

#include <cstddef>

#include "core/error/numbers.h"
#include "core/memory/waiting_blocks.h"
#include "core/trace/onlookers.h"
#include "core/util/format.h"

namespace dv {

// How a failed allocation is reported.
enum AllocationError { ERRTYP_IO = 1, ERRTYP_RTE = 2, ERRTYP_FTL = 4, ERRTYP_INT = 8, ERRTYP_RAW = 16 };

namespace memory {

// The general ways, behind the fast path that the inline functions below take: the blocks of the heap, and every
// allocation and release that the diagnosis or the trace sees.
void* allocate(size_t size, const char* purpose, AllocationError type, ReportLevel level, SourceLine where);
void release(void* block, bool clear, SourceLine where);

}  // namespace memory

// Both answer null after a failure, which is reported with `purpose` when `level` reaches the report threshold.
// Mmalloc fills the block with zeros. A failed Mrealloc leaves the old block as it was.
inline void* Mmalloc(size_t size, const char* purpose, AllocationError type = ERRTYP_FTL, ReportLevel level = RP_ALWAYS,
                     SourceLine where = SourceLine::here()) {
  if (void* block = memory::take_waiting(size)) return block;
  return memory::allocate(size, purpose, type, level, where);
}
void* Mrealloc(void* block, size_t size, const char* purpose, AllocationError type = ERRTYP_FTL,
               ReportLevel level = RP_ALWAYS, SourceLine where = SourceLine::here());
inline void Mfree(void* block, SourceLine where = SourceLine::here()) {
  if (!memory::keep_waiting(block)) memory::release(block, false, where);
}
// Mfree for a block whose contents must not linger in freed memory: its payload is cleared before it goes.
inline void Mfree_cleared(void* block, SourceLine where = SourceLine::here()) {
  if (!memory::keep_waiting(block)) memory::release(block, true, where);
}

size_t live_block_count();

// True while allocations are written to the diagnosis file. The record pool then logs its own traffic too.
inline constinit bool& logging_allocations = onlookers.allocation_log;
void Mlog_newvar(const void* record);
void Mlog_freevar(const void* record);

}  // namespace dv
