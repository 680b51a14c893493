#pragma once

#include "db/engine/index/index_file.h"
#include "db/engine/index/key_sort.h"

namespace dv {

// The pages that a build writes in one go. Tests lower it.
inline size_t pages_per_write = 256;

// Writes the tree of the sorted entries into a file that was started afresh, with its pages nearly full: the root first
// and the leaves last. Page 0 is left to the caller. False after a fault of the file or an error of the sort.
bool diBuildPages(IndexFile& file, KeySort& sort);

// The pages of the file that holds such a tree of `keys` keys, page 0 among them.
uint32_t diPlannedPages(uint32_t keys, int most_keys);

}  // namespace dv
