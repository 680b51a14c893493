#pragma once

#include <utility>
#include <vector>

#include "core/memory/sanitizer.h"
#include "core/value/record.h"

namespace dv {

// Recycling would hide the use of a released record from AddressSanitizer.
inline constexpr bool kRecycleRecords = !kUnderAddressSanitizer;

// The records that wait for reuse, linked through the payload.
inline DVvar* record_pool = nullptr;

// Puts a released record that holds nothing in the pool. Inline: a loop's numbers pass here.
inline void recycle_record(DVvar* v) {
  v->VAR_TYPE = Type::nil;
  v->payload.pointer = std::exchange(record_pool, v);
}

// The records that wait in the pool, the next to be reused first. For dumps.
std::vector<const DVvar*> free_records();

}  // namespace dv
