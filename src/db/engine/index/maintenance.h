// Keeping the orders of a table in step with its records. The caller holds the internal write lock.
//
// A change is `capture_old_keys` with the old record in the buffer, and then `replace_keys` with the new one. The keys
// of a record appended to an exclusive table are held back, since it is usually filled next: they are stored by
// `replace_keys`, or else by `store_held_keys`, which must precede every other use of the orders.
#pragma once

#include "db/engine/table/state.h"

namespace dv {

void add_keys_of_new_record(DbfIdxState& table);
void capture_old_keys(DbfIdxState& table);
void replace_keys(DbfIdxState& table);
void store_held_keys(DbfIdxState& table);

// Takes back record LASTREC, which this process has just appended to an exclusive table and not yet left: no order
// holds its keys yet, and no other process can have seen it. For a record that could not be filled, so that a table
// gets a record whole or not at all. False when the record is not such a one; it then stays.
bool withdraw_new_record(DbfIdxState& table);

// Whether the name is a word of the key or the FOR condition of an open order.
bool is_named_by_an_order(DbfIdxState& table, std::string_view field);

}  // namespace dv
