// Adding and removing one entry. Pages are balanced from the root down, so that the leaf can always take the change.
// Every changed page is written, and for a shared index the prefix too. False after a fault of the file.
#pragma once

#include "db/engine/index/cursor.h"

namespace dv {

// The cursor stands in the gap where the entry belongs, unless the tree is empty.
bool insert_entry(IndexFile& file, IndexCursor& cursor, IndexEntry entry);

// The cursor stands on the entry.
bool erase_entry(IndexFile& file, IndexCursor& cursor);

}  // namespace dv
