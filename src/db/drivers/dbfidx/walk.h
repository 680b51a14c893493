// The scope arguments of a message: FOR and WHILE, each a block or a text, and a count (NEXT) or a logical (REST).
// A message that brings none is governed by the table's `forblock`, `whileblock` and `scope`.
#pragma once

#include "core/author/procedure.h"
#include "db/drivers/scope.h"
#include "db/engine/table/state.h"

namespace dv {

inline bool is_block_or_text(Value value) { return !value.is_nil() && (value.is_block() || value.is_text()); }

// A text is compiled, which gives `vgs_errval` after an error. Anything else is copied.
Value as_condition(Value block_or_text);

// The scope arguments as a command takes them, never with a RECORD.
CommandScope diScopeParam(const DbfIdxState& table, Args scope);

// The body of the native block {|| DBDELETE()}, which a walk of the common driver knows: the step that empties a table
// before its PACK.
Value delete_current_record(Block& b);

}  // namespace dv
