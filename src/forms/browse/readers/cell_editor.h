// Editing the current cell of a browse in place, and writing it back through the column's block.
#pragma once

#include "core/runtime.h"

namespace dv::browse {

enum class CellSource {
  table,  // a memo gets a memo window; the record is locked for the write where the table is shared
  array,  // every value gets a GET; a change redraws only the current row
};

// `appended`: the cell is of the row that was just added, which `onupdate` is told with 3 in place of 2.
void edit_cell(Value browse, CellSource source, bool appended = false);

}  // namespace dv::browse
