// Moving a table along an order. These set its record number, BOF and EOF, and follow the order's UNIQUE rule and key
// filter; SET DELETED, the table's filter and its relations are the caller's. The caller holds the internal lock, and
// has had the order `prepare`d under it. After a reported fault the table stands at EOF.
#pragma once

#include "db/engine/index/order.h"

namespace dv {

// Puts the cursor on the entry of the current record. Without one it answers false, and the cursor stands where the
// entry would be; that is reported unless the order has a FOR condition.
bool diIdxUpdatePos(IndexDescriptor& order);

// These answer whether they came to an entry.
bool diIdxGoTop(IndexDescriptor& order);
bool diIdxGoBottom(IndexDescriptor& order);
// From the cursor. Going off the top ends on the first entry, with BOF set.
bool diIdxSkipForwards(IndexDescriptor& order);
bool diIdxSkipBackwards(IndexDescriptor& order);

// To the first entry with that key. Without one it answers false at EOF, or if `soft` at the entry that follows.
bool diIdxSeek(IndexDescriptor& order, Value key, bool soft);

// From the current record on, to the first entry whose key and record number the block accepts, or to EOF. False when
// the current record is not in the order.
bool diIdxSeekEval(IndexDescriptor& order, Value block);

struct KeyAndRecord {
  Value key;
  uint32_t record;
};
// Of the entry at the cursor; at EOF, and without an entry, a blank key and the record behind the last.
KeyAndRecord diIdxCurrentKey(IndexDescriptor& order);

// EOF, without touching the record buffer.
void run_off_end(DbfIdxState& table);

}  // namespace dv
