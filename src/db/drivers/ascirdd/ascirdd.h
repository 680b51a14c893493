#pragma once

#include "db/drivers/ascirdd/text_table.h"

namespace dv {

// ASCIRDDNEW() for native callers: a new driver object, open or not. Sets NETERR().
Value open_text_table(const TextTable::Source& source);

}  // namespace dv
