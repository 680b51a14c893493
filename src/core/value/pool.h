#pragma once

#include <vector>

#include "core/value/record.h"

namespace dv {

// The records that wait in the pool, the next to be reused first. For dumps.
std::vector<const DVvar*> free_records();

}  // namespace dv
