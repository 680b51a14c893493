#pragma once

#include "db/engine/table/state.h"

namespace dv {

// Copies the records that are not deleted, byte for byte and with their memos, to an empty table of the same structure,
// and counts them in its LASTREC. False after an error.
bool _makeThePack(DbfIdxState& table, DbfIdxState& fresh);

}  // namespace dv
