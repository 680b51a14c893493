// DBEDIT(): a browse of the current work area, driven by a key loop and a user function.
//
// Each call has a state of its own. The browse's skip, go-top and go-bottom blocks reach it by its number, so that a
// block kept past the call finds none and does nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/author/value.h"

namespace dv::dbedit {

// The user function's modes, its first argument, and what it answers; BROWSE() speaks the same protocol.
enum Mode : int { kIdle = 0, kTopHit = 1, kBottomHit = 2, kEmpty = 3, kKey = 4, kStart = 5 };
enum Answer : int { kEnd = 0, kGoOn = 1, kRefresh = 2, kAppend = 3 };

struct DbEdit {
  int id = 0;
  Held browse;
  Held user_function;  // a block, or NIL
  bool field_editing = false;
  bool can_edit = false;
  bool append_switch = false;
  bool delete_switch = false;
  bool append_mode = false;  // the browse shows the empty record after the last one
  Held for_condition, while_condition;
  std::optional<int> limit;  // the records from the start record on that may show
  int position = 0;          // of the current record in the limited range; 0 is the start record
  int start_position = 0;
  int start_record = 0;
  int cached_top = 0, cached_bottom = 0, cached_bottom_position = 0;
  int start_count = 0;  // LASTREC() when the call began
  bool table_read_only = false;
  Held saved_cursor;  // the cursor shape before the call
  std::vector<bool> field_columns;
  std::vector<bool> memo_columns;  // fields of type M, whose blocks answer plain texts

  bool has_user_function() const { return user_function.is_block(); }
  bool has_scope() const { return for_condition.is_block() || while_condition.is_block() || limit.has_value(); }
};

// The running calls, innermost last.
DbEdit* running_edit(int id);
DbEdit* edit_of_browse(Value browse);

// ---- Scope (scope.cpp) ----
bool meets_for(const DbEdit& edit);
bool meets_while(const DbEdit& edit);
int skip_dbedit(DbEdit& edit, int n);
bool my_go_top(DbEdit& edit);
bool my_go_bottom(DbEdit& edit);
// Moves to the first record of the scope from the current one; the end of the table when there is none.
void find_first_in_scope(DbEdit& edit);
// Redraws the browse and keeps its cursor on the record that it was on, where that is near.
void refresh_all(Value browse);
void go_past_end();

// ---- The key loop (key_loop.cpp) ----
void run_key_loop(DbEdit& edit);
int as_answer(Value answer);  // what is no number counts 1

// ---- Messages (messages.cpp) ----
void show_default_message(Value browse);
void show_status_message(Value browse, Value text, Value colour);
Value message_table();  // the copy, filled when it is empty
void drop_message_table();
std::string message_text(int entry, int element = 1);

// ---- Default editing (default_edit.cpp) ----
// Adds a blank record and keeps the locks that the program holds; false when none could be added, which the user is
// told. On a shared table the new record comes locked, until `release_appended`.
bool append_blank();
void release_appended(int record);
// Deletes the current record, or recalls a deleted one, under its lock on a shared table; false when another process
// holds it, which the user is told.
bool delete_or_recall_locked();
// A block that reads the variable without an argument and assigns one to it, as a Get wants.
Value variable_block(Var variable);

}  // namespace dv::dbedit
