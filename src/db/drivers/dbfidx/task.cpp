#include "db/drivers/dbfidx/task.h"

#include <cstdlib>

#include "core/frame/statement_hook.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/text/text.h"
#include "core/value/block.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

constexpr int kDefaultEventInterval = 100;

void show_names(TaskState& tasks) {
  const TemporaryScope temporaries;
  tasks.shown_names.resize(0);
  for (const char* name : tasks.names) tasks.shown_names.append(upper_case(name));
}

std::string_view index_name(const DbfIdxState& table) {
  return table.order > 0 ? platform::split_path(table.papIdx[table.order - 1]->path()).name : "";
}

// {|oDb, cTask, cAlias, cIndex, nOrder, nRecord [, nStatus]| ...}
template <class... Status>
void tell(DbfIdxState& table, Value block, Status... status) {
  const TemporaryScope temporaries;
  const NestedTasks nested(table);
  eval(block, table.self(), upper_case(table.tasks.names.back()), table.acAlias, index_name(table), table.order,
       table.recno, status...);
}

// After a change of what a program watches the tasks by.
void note_watchers(TaskState& tasks) {
  tasks.watched = tasks.shown_names.is_array() || tasks.start_block.is_block() || tasks.done_block.is_block();
}

Value abort(DbfIdxState& table, Args) { return table.tasks.aborted = true; }

// task(): the names of the running messages. The array follows them from now on.
Value task(DbfIdxState& table, Args) {
  if (!table.tasks.shown_names.is_array()) table.tasks.shown_names = make_array();
  note_watchers(table.tasks);
  show_names(table.tasks);
  return snapshot(table.tasks.shown_names);
}

// procname([nLevel]): the name of the running message so many levels out.
Value procname(DbfIdxState& table, Args args) {
  const auto& names = table.tasks.names;
  const auto level = static_cast<size_t>(std::llabs(args.integer_or(0, 0)));
  return level < names.size() ? upper_case(names[names.size() - 1 - level]) : "";
}

bool replaces_block(Args args) { return args.count() > 0 && (args[0].is_block() || args[0].is_nil()); }

// blockstart([b]), blockdone([b]): answers the block before.
template <Held TaskState::*block>
Value exchange_block(DbfIdxState& table, Args args) {
  const Value before = snapshot(table.tasks.*block);
  if (replaces_block(args)) table.tasks.*block = args.has(0) ? args[0] : Value();
  note_watchers(table.tasks);
  return before;
}

// blockeval([b], [nEvery])
Value blockeval(DbfIdxState& table, Args args) {
  if (replaces_block(args)) table.tasks.every_interval = args.has(0) ? std::max(args.integer_or(1, 1), 1) : 0;
  return exchange_block<&TaskState::every_block>(table, args);
}

}  // namespace

void Task::trace_call(void (*routine)(const char*)) const { routine(format("dbfidx:%.40s", name_).c_str()); }

bool diTaskBegin(DbfIdxState& table, const char* name) {
  if (table.iTaskDepth > 0) return false;
  TaskState& tasks = table.tasks;
  tasks.names.push_back(name);
  tasks.failed = false;
  if (tasks.shown_names.is_array()) show_names(tasks);
  if (!tasks.start_block.is_block()) return true;

  bool begun = false;
  const ScopeExit drop_on_break([&] { begun ? void() : drop_task(table); });
  tell(table, tasks.start_block);
  return begun = true;
}

void report_task(DbfIdxState& table) {
  const TaskState& tasks = table.tasks;
  if (!tasks.done_block.is_block() || tasks.names.empty()) return;
  tell(table, tasks.done_block, tasks.aborted ? kTaskAborted : tasks.failed ? kTaskFailed : kTaskDone);
}

void drop_task(DbfIdxState& table) {
  TaskState& tasks = table.tasks;
  if (!tasks.names.empty()) tasks.names.pop_back();
  tasks.aborted = tasks.failed = false;
  if (tasks.shown_names.is_array()) show_names(tasks);
}

void end_reported_task(DbfIdxState& table) {
  const ScopeExit drop([&] { drop_task(table); });
  report_task(table);
}

bool serve_every_record(DbfIdxState& table, uint32_t count) {
  if (gui_mode() && count % (settings.event_records > 0 ? settings.event_records : kDefaultEventInterval) == 0) {
    vgs_process_events();
  }
  TaskState& tasks = table.tasks;
  if (tasks.every_interval > 0 && count % tasks.every_interval == 0) {
    const TemporaryScope temporaries;
    const NestedTasks nested(table);
    if (!vgsBlockEvalTrue(tasks.every_block)) tasks.aborted = true;
  }
  return tasks.aborted;
}

void add_task_messages(Class& c) {
  c.method("abort", on_table<abort>)
      .method("task", on_table<task>)
      .method("procname", on_table<procname>)
      .method("blockstart", on_table<exchange_block<&TaskState::start_block>>)
      .method("blockdone", on_table<exchange_block<&TaskState::done_block>>)
      .method("blockeval", on_table<blockeval>);
}

}  // namespace dv
