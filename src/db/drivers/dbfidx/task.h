// The task protocol, which frames every message that works on the table: a stack of the running messages' names, and
// the program's blocks BLOCKSTART, BLOCKEVAL (every so many records) and BLOCKDONE. While none is set it allocates
// nothing. Inside one of the blocks, and in a NestedTasks scope, messages keep no bookkeeping.
#pragma once

#include "core/status.h"
#include "core/trace/trace.h"
#include "db/engine/table/state.h"

namespace dv {

// What BLOCKDONE is told.
enum TaskStatus : int { kTaskDone = 1001, kTaskAborted = 1002, kTaskFailed = 1003 };

// What the end of a task does beyond its bookkeeping, while a program follows the names or has set BLOCKDONE. Out of
// line: the tasks of a program's record loops mostly have neither, and only drop their name.
void end_reported_task(DbfIdxState& table);

// False when the call is nested; only a true one is ended. `name` is a literal.
bool diTaskBegin(DbfIdxState& table, const char* name);

// The two halves of `diTaskEnd`: evaluating BLOCKDONE, and dropping the name and the flags.
void report_task(DbfIdxState& table);
void drop_task(DbfIdxState& table);

inline void diTaskEnd(DbfIdxState& table) {
  if (table.tasks.done_block.is_block()) {
    end_reported_task(table);
  } else {
    drop_task(table);
  }
}

// For a loop over records, with its running count: serves events and BLOCKEVAL. True when the loop must stop.
bool serve_every_record(DbfIdxState& table, uint32_t count);
// The same, in place for the loops where there is neither to serve.
inline bool diTaskEvery(DbfIdxState& table, uint32_t count) {
  return gui_mode() || table.tasks.every_interval > 0 ? serve_every_record(table, count) : table.tasks.aborted;
}

// Marks the running task as failed, and answers `result`.
inline Value task_failed(DbfIdxState& table, Value result = false) {
  table.tasks.failed = true;
  return result;
}

// The fast layer of a task whose body runs nothing of the program's: where it would not be nested, would tell no block,
// and nobody follows the names or traces the calls, beginning and ending it leaves nothing behind but its cleared
// flags. A caller that sees this true, and then runs a body that reads no file and raises no error, ends it by
// end_unseen_task, where the usual task would have begun.
inline bool task_is_unseen(const DbfIdxState& table) {
  return table.iTaskDepth == 0 && !table.tasks.watched && !looks_on(Looking::tasks);
}
inline void end_unseen_task(DbfIdxState& table) { table.tasks.aborted = table.tasks.failed = false; }

// Messages sent in its scope are part of the running task.
class [[nodiscard]] NestedTasks : ScopedValue<int> {
 public:
  explicit NestedTasks(DbfIdxState& table) : ScopedValue(table.iTaskDepth, table.iTaskDepth + 1) {}
};

// One task. Without `end`, as on a BREAK, it is dropped and BLOCKDONE is not told.
class [[nodiscard]] Task : Pinned {
 public:
  Task(DbfIdxState& table, const char* name) : table_(table), link_(table), name_(name) {
    if (kTraceCallTree.on()) trace_call(vgs_traceEnter);
    running_ = diTaskBegin(table, name);
  }
  ~Task() {
    if (running_) drop_task(table_);
    if (kTraceCallTree.on()) trace_call(vgs_traceLeave);
  }

  void end() {
    if (std::exchange(running_, false)) diTaskEnd(table_);
  }

 private:
  void trace_call(void (*routine)(const char*)) const;

  DbfIdxState& table_;
  TableLink link_;
  const char* name_;
  bool running_ = false;
};

// Runs `body()` as the task `name`, and answers what it answers.
template <class Body>
auto run_task(DbfIdxState& table, const char* name, Body&& body) {
  Task task(table, name);
  auto result = body();
  task.end();
  return result;
}

}  // namespace dv
