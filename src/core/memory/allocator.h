// The tracked allocator. A block is 16-byte aligned, knows its size, and is followed by a NUL and a guard byte.
#pragma once

#include <cstddef>

#include "core/error/numbers.h"
#include "core/trace/onlookers.h"
#include "core/util/format.h"

namespace dv {

// How a failed allocation is reported.
enum AllocationError { ERRTYP_IO = 1, ERRTYP_RTE = 2, ERRTYP_FTL = 4, ERRTYP_INT = 8, ERRTYP_RAW = 16 };

// Both answer null after a failure, which is reported with `purpose` when `level` reaches the report threshold.
// Mmalloc fills the block with zeros. A failed Mrealloc leaves the old block as it was.
void* Mmalloc(size_t size, const char* purpose, AllocationError type = ERRTYP_FTL, ReportLevel level = RP_ALWAYS,
              SourceLine where = SourceLine::here());
void* Mrealloc(void* block, size_t size, const char* purpose, AllocationError type = ERRTYP_FTL,
               ReportLevel level = RP_ALWAYS, SourceLine where = SourceLine::here());
void Mfree(void* block, SourceLine where = SourceLine::here());
// Mfree for a block whose contents must not linger in freed memory: its payload is cleared before it goes.
void Mfree_cleared(void* block, SourceLine where = SourceLine::here());

size_t live_block_count();

// True while allocations are written to the diagnosis file. The record pool then logs its own traffic too.
inline bool& logging_allocations = onlookers.allocation_log;
void Mlog_newvar(const void* record);
void Mlog_freevar(const void* record);

}  // namespace dv
