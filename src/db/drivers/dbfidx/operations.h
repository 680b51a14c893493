// What the driver's messages do, for its other messages. None of these is a task of its own: use `run_task`, or send
// the message, where the program's blocks are to see one.
#pragma once

#include "db/engine/table/records.h"
#include "db/engine/table/state.h"

namespace dv {

// False, on the phantom record, when the table has no records even by the latest count.
bool has_records(DbfIdxState& table);
// To the first and the last visible record in the controlling order. False when the walk there was aborted.
bool go_top(DbfIdxState& table);
bool go_bottom(DbfIdxState& table);
// Over `n` visible records, backwards when negative. Answers how many it moved.
int diSkip(DbfIdxState& table, int n);
// Whether diSkip(table, n) moves straight to the record `n` on, which exists, reading, writing, locking and following
// nothing: as `n` steps of one record each would.
bool steps_at_once(const DbfIdxState& table, int n);
// That move, where steps_at_once has said so.
int step_at_once(DbfIdxState& table, int n);

// The field variable, filled from the current record without code-page conversion. NIL when the table closed meanwhile.
Value diSelfFieldGet(DbfIdxState& table, DVvar* field);
// The number, from 1, of the field with that name in any case and between any blanks; 0 when there is none.
int field_position(const DbfIdxState& table, std::string_view name);

// How many records the table has room for after LASTREC. Raises nothing.
uint32_t room_for_records(const DbfIdxState& table);
// Appends record `n`, LASTREC + 1, blank, and makes it current, once the table has room for it and holds the locks
// that it needs. False after an error.
bool add_blank_record(DbfIdxState& table, uint32_t n);
// The same, where `append` takes the place of `append_record` (see record_store.h). Inline, so that a caller that
// appends record after record calls its `append` itself.
inline bool add_blank_record(DbfIdxState& table, uint32_t n, bool (*append)(DbfIdxState&, const char*, const char*)) {
  forget_record(table);
  diBlankRecord(table);
  if (!append(table, table.pucRec.data(), "diAddRec()")) return false;
  table.recno = table.ulBufRec = n;
  table.bof = table.eof = table.ucRecStat.unreadable = false;
  return true;
}

struct CommitOptions {
  bool reread = true;
  bool flush = false;  // also an exclusive table
};
// False after an error, and for an exclusive table that is not to be flushed.
bool commit_table(DbfIdxState& table, CommitOptions options = {});

// Writes the pending change and gives up the locks: that of one record, or with 0 all.
bool unlock_table(DbfIdxState& table, uint32_t record = 0);

// Error 415. Answers false.
bool report_no_order(DbfIdxState& table, const char* operation);

void close_indexes(DbfIdxState& table);
void clear_relations(DbfIdxState& table);
void clear_filter(DbfIdxState& table);
void clear_scope(DbfIdxState& table);
// False when something could not be written. The table is closed all the same.
bool close_table(DbfIdxState& table);

// Evaluates a block in the table's work area, to see whether it answers a logical or a number.
bool is_condition(DbfIdxState& table, Value block);

// A record number as a program gives it; 0 for one that no table has.
uint32_t record_number(Value number);

}  // namespace dv
