#include "db/engine/index/navigation.h"

#include "core/area_hooks.h"
#include "core/runtime.h"
#include "db/engine/table/header.h"
#include "db/engine/table/records.h"

namespace dv {
namespace {

using CursorMove = bool (IndexCursor::*)();
using Step = bool (*)(IndexDescriptor&);

// Moves until the key is another.
bool leave_equal_keys(IndexCursor& cursor, CursorMove move) {
  const std::string key(cursor.entry().key);
  while ((cursor.*move)()) {
    if (cursor.entry().key != key) return true;
  }
  return false;
}

bool step(IndexDescriptor& order, CursorMove move) {
  IndexCursor& cursor = order.cursor;
  return order.hides_duplicates() && cursor.is_on_entry() ? leave_equal_keys(cursor, move) : (cursor.*move)();
}

// To the entry that is shown for the key at the cursor.
bool to_shown_entry(IndexDescriptor& order) {
  if (!order.hides_duplicates()) return true;
  return leave_equal_keys(order.cursor, &IndexCursor::previous) ? order.cursor.next() : order.cursor.first();
}

bool step_forwards(IndexDescriptor& order) { return step(order, &IndexCursor::next); }
bool step_backwards(IndexDescriptor& order) { return step(order, &IndexCursor::previous) && to_shown_entry(order); }

// What a block answers to the key and the record number at the cursor.
Value diIdxEvalFilter(IndexDescriptor& order, Value block) {
  const IndexEntry entry = order.cursor.entry();
  WorkArea* const previous = area_hooks->push(order.table.pxArea);
  const ScopeExit select_again([&] { area_hooks->pop(previous); });
  return eval(block, order.file.keys().value_of(entry.key), entry.record);
}

// Steps on until the key filter lets an entry through.
bool pass_filter(IndexDescriptor& order, Step onwards) {
  if (!order.bKeyFilter.is_block()) return true;
  for (Loop pass; is_refusal(diIdxEvalFilter(order, order.bKeyFilter)); pass.release_temporaries()) {
    if (!onwards(order)) return false;
  }
  return order.cursor.is_on_entry();
}

// Moves the table to where the cursor has come.
bool arrive(IndexDescriptor& order, bool at_entry) {
  DbfIdxState& table = order.table;
  const uint32_t record = at_entry ? order.cursor.entry().record : 0;
  if (record > table.lastrec) reread_dbfhdr(table);
  if (at_entry && record <= table.lastrec) {
    table.recno = record;
    table.eof = false;
    return true;
  }
  run_off_end(table);
  if (order.is_sound() && at_entry && table.index_error != IndexError::suppressed) {
    table.index_error = IndexError::out_of_step;
    table.faulty_index = &order;
    diIdxReportError(table);
  }
  return false;
}

bool find_current_record(IndexDescriptor& order) {
  order.cursor.reset();
  const std::optional<std::string> key = order.diIdxEvalKeyExp();
  if (!key) return false;
  const IndexEntry wanted{*key, order.table.recno};
  if (order.cursor.find(wanted)) return true;
  if (!order.hides_duplicates()) return false;
  // Other programs may keep only one entry for a key.
  if (order.cursor.diIdxSeekKey(*key) && order.file.keys().compare(*key, order.cursor.entry().key) == 0) return true;
  return order.cursor.diIdxSeekExactKey(wanted);
}

}  // namespace

void run_off_end(DbfIdxState& table) {
  table.eof = true;
  if (table.stat.open) table.recno = table.lastrec + 1;
}

bool diIdxUpdatePos(IndexDescriptor& order) {
  DbfIdxState& table = order.table;
  if (table.eof || table.recno > table.lastrec) return order.cursor.reset(), false;
  if (order.cursor.is_still_on(table.recno) || find_current_record(order)) return true;

  // Its key may be waiting to be stored here, or another process may have changed the record since it was read.
  put_rec(table);
  synchronize_indexes(table, IndexSync::reread_current);
  forget_record(table);
  if (order.is_sound() && find_current_record(order)) return true;
  if (order.is_sound()) order.report_missing_key(table.recno);
  return false;
}

bool diIdxGoTop(IndexDescriptor& order) {
  return arrive(order, order.cursor.first() && pass_filter(order, step_forwards));
}

bool diIdxGoBottom(IndexDescriptor& order) {
  if (arrive(order, order.cursor.last() && to_shown_entry(order) && pass_filter(order, step_backwards))) return true;
  order.table.bof = true;
  return false;
}

bool diIdxSkipForwards(IndexDescriptor& order) {
  return arrive(order, step_forwards(order) && pass_filter(order, step_forwards));
}

bool diIdxSkipBackwards(IndexDescriptor& order) {
  const bool stepped = step_backwards(order) && pass_filter(order, step_backwards);
  if (stepped && arrive(order, true)) return true;
  if (!stepped) diIdxGoTop(order);
  order.table.bof = true;
  return false;
}

bool diIdxSeek(IndexDescriptor& order, Value key, bool soft) {
  const KeyFormat& keys = order.file.keys();
  const std::string sought = keys.sought(key);
  const auto at_key = [&] { return keys.compare(sought, order.cursor.entry().key) == 0; };
  const bool at_entry = order.cursor.diIdxSeekKey(sought) && (soft || at_key()) && pass_filter(order, step_forwards);
  const bool found = at_entry && at_key();
  if (found) order.table.bof = false;
  return arrive(order, found || (soft && at_entry)) && found;
}

bool diIdxSeekEval(IndexDescriptor& order, Value block) {
  if (!diIdxUpdatePos(order)) return arrive(order, false);
  Loop pass;
  while (!diIdxEvalFilter(order, block).is_true() && diIdxSkipForwards(order)) pass.release_temporaries();
  return true;
}

KeyAndRecord diIdxCurrentKey(IndexDescriptor& order) {
  const KeyFormat& keys = order.file.keys();
  if (order.table.eof || !order.cursor.is_on_entry()) return {keys.value_of(keys.blank()), order.table.lastrec + 1};
  return {keys.value_of(order.cursor.entry().key), order.cursor.entry().record};
}

}  // namespace dv
