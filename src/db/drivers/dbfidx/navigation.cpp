// Moving through the visible records, in natural order or along the controlling index.
#include <optional>

#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/direct.h"
#include "db/drivers/dbfidx/operations.h"
#include "db/engine/index/order.h"
#include "db/engine/lock/internal_lock.h"
#include "db/engine/table/header.h"
#include "db/engine/table/records.h"

namespace dv {
namespace {

enum Direction : int { kForward = 1, kBackward = -1 };

bool is_at_end(const DbfIdxState& table, Direction direction) { return direction == kForward ? table.eof : table.bof; }

// ---- Moves that see every record. Each answers how far it went. ----

int advance(DbfIdxState& table, int n) {
  const int64_t from = table.recno, target = from + n;
  table.eof = false;
  if (target > table.lastrec) reread_dbfhdr(table);
  if (target > table.lastrec) return static_cast<int>(diGoPhantom(table) - from);
  table.recno = static_cast<uint32_t>(target);
  return n;
}

int retreat(DbfIdxState& table, int n) {
  const int64_t from = table.recno, target = from + n;
  table.eof = false;
  table.bof = target < 1;
  table.recno = table.bof ? 1 : static_cast<uint32_t>(target);
  return table.bof ? static_cast<int>(-from) : n;
}

int skip_in_index(DbfIdxState& table, int n) {
  const TemporaryScope temporaries;
  return send(table.self(), "indexskip", n).integer_or(0);
}

int move(DbfIdxState& table, int n) {
  if (table.order > 0) return skip_in_index(table, n);
  return n > 0 ? advance(table, n) : retreat(table, n);
}

void move_to_edge(DbfIdxState& table, Direction inwards) {
  table.eof = table.bof = table.ucRecStat.found = false;
  if (table.order > 0) {
    const TemporaryScope temporaries;
    inwards == kForward ? send(table.self(), "indexgotop") : send(table.self(), "indexgobottom");
    if (table.eof) diGoPhantom(table);
  } else {
    if (inwards == kBackward) updat_dbfhdr(table);
    table.recno = inwards == kForward ? 1 : table.lastrec;
  }
}

// ---- Moves past hidden records ----

// A walk in one direction, which the task protocol may abort at any record.
class Walk {
 public:
  Walk(DbfIdxState& table, Direction direction) : table_(table), nested_(table), direction_(direction) {}

  // These answer false when there is no such record, or the walk was aborted.
  bool to_visible() {
    while (!is_over() && !diCheckFilter(table_)) step();
    return !is_over();
  }
  bool to_next_visible() {
    step();
    return to_visible();
  }

  bool aborted() const { return aborted_; }

 private:
  bool is_over() const { return aborted_ || is_at_end(table_, direction_); }

  void step() {
    if (table_.order > 0 && table_.eof) {
      move_to_edge(table_, kBackward);
      table_.bof = table_.eof;
    } else {
      move(table_, direction_);
    }
    follow_relations(table_);
    aborted_ = diTaskEvery(table_, ++steps_);
  }

  DbfIdxState& table_;
  NestedTasks nested_;
  Direction direction_;
  uint32_t steps_ = 0;
  bool aborted_ = false;
};

bool go_to_edge(DbfIdxState& table, Direction inwards, const char* label) {
  if (!table.stat.open) return true;
  store_or_drop_change(table);
  ReadLock lock(table, label);
  bool aborted = false;
  if (has_records(table)) {
    move_to_edge(table, inwards);
    if (hides_records(table) && !table.eof) {
      follow_relations(table);
      lock.renew();
      if (table.order > 0) {
        reread_dbfhdr(table);
        synchronize_indexes(table, IndexSync::reread_current);
      }
      Walk walk(table, inwards);
      walk.to_visible();
      aborted = walk.aborted();
    }
  }
  if (table.stat.open && (table.eof || table.bof)) {
    diGoPhantom(table);
    table.bof = true;
  }
  follow_relations(table);
  return !aborted;
}

int skip_visible(DbfIdxState& table, int n) {
  const Direction direction = n > 0 ? kForward : kBackward;
  Walk walk(table, direction);
  int moved = 0;
  while (moved != n && walk.to_next_visible()) moved += direction;
  if (direction == kBackward && table.bof) {
    go_top(table);
    table.bof = true;
  }
  return moved;
}

// A step in natural order between records that exist, with nothing hidden and nothing related, from the record in
// the buffer or in an exclusive table, which reads nothing to leave another record: it reads neither the header nor a
// record, and so takes no lock that another process could notice.
bool skips_without_reading(const DbfIdxState& table, int n) {
  return table.order == 0 && !hides_records(table) && table.iRelCnt == 0 && !table.eof &&
         (holds_current_record(table) || table.stat.exclusive) && int64_t{table.recno} + n <= int64_t{table.lastrec};
}

int skip_from_record(DbfIdxState& table, int n) {
  const uint32_t from = table.recno;
  if (table.order > 0) synchronize_indexes(table, IndexSync::reread_current);
  table.bof = false;
  const NestedTasks nested(table);
  const int moved = hides_records(table) ? skip_visible(table, n) : move(table, n);
  if (table.eof && table.stat.open) diGoPhantom(table);
  return n < 0 && table.recno == from ? 0 : moved;
}

// Built as one function, with the steps of this file in place: it takes every skip but those of steps_at_once. Without
// that, the count of a DBEVAL with a condition costs some twenty instructions more a record, as diSkip is built then.
[[gnu::flatten]] int skip_generally(DbfIdxState& table, int n) {
  if (n == 0 || !table.stat.open || !has_records(table)) return 0;
  table.ucRecStat.found = false;
  if (table.ucRecStat.changed) store_or_drop_change(table);
  // The record buffer is current now, and so nothing is read, locked or followed.
  if (n > 0 && skips_without_reading(table, n)) {
    table.bof = false;
    return advance(table, n);
  }
  std::optional<ReadLock> lock;
  if (!skips_without_reading(table, n)) lock.emplace(table, "Skip()");
  // Whatever else the buffer holds must not pass for current when the table comes back to it.
  if (!table.stat.exclusive) get_rec(table);
  if (table.eof) reread_dbfhdr(table);
  if (table.eof && n > 0) return 0;

  const int moved = skip_from_record(table, n);
  const ScopedValue keep_bof(table.bof, table.bof);
  follow_relations(table);
  return moved;
}

// ---- The messages ----

Value gotop(DbfIdxState& table, Args) { return go_top(table); }
Value gobottom(DbfIdxState& table, Args) { return go_bottom(table); }

// A record that another process has added since the count was read does not exist yet.
bool go_to_number(DbfIdxState& table, Value number, const char* operation) {
  if (!number.is_numeric_or_logical()) return table.fail(operation, Err::argument_type, "");
  const uint32_t n = record_number(number);
  _goto(table, n <= table.lastrec ? n : 0);
  return true;
}

// goto(nRecord)
Value go_to(DbfIdxState& table, Args args) {
  return go_to_number(table, args[0], "Goto()") ? Value(true) : task_failed(table);
}

Value set_recno(DbfIdxState& table, Args args) { return go_to_number(table, args[0], "Recno Assign"), args[0]; }

bool is_count(Args args) { return !args.has(0) || args.is_numeric(0); }
int count_of(Args args) { return args.has(0) ? args.integer(0) : 1; }

// skip([nCount]): how many records it moved. A count of 0 writes the record and reads it again.
Value skip(DbfIdxState& table, Args args) {
  if (!table.stat.open) return 0;
  if (!is_count(args)) {
    table.fail("Skip()", Err::argument_type, "");
    return task_failed(table, 0);
  }
  const int n = count_of(args);
  if (n == 0) commit_table(table);
  return diSkip(table, n);
}

// The fast layer of skip, as a record loop asks for every record: a step forward that steps_at_once takes reads,
// writes and runs nothing, so while its task is unseen the step is all that the task does. Built as one function,
// with the steps of this file in place: without that, a loop of DBSKIPs and a DBEVAL's count each cost some twenty
// instructions more a record.
[[gnu::flatten]] DVvar* skip_unseen(DbfIdxState& table, int n) {
  if (!task_is_unseen(table) || !steps_at_once(table, n)) return nullptr;
  const int moved = step_at_once(table, n);
  end_unseen_task(table);
  return cre_tmpint(moved);
}

// The same for a driver of the class itself, which DBSKIP asks before the message.
DVvar* step_unseen(Value self, int n) { return skip_unseen(plain_table_of(self), n); }

// The message for the direct layer.
Value direct_skip(Args args) {
  const Args given = args.from(1);
  DVvar* const moved = is_count(given) ? skip_unseen(table_of(args[0]), count_of(given)) : nullptr;
  return moved ? Value(moved) : as_task<"skip", skip>(args);
}

}  // namespace

bool has_records(DbfIdxState& table) {
  if (table.lastrec == 0) updat_dbfhdr(table);
  if (table.lastrec > 0) return true;
  // With nothing to move to, an order that is out of step still says so, before the first append would.
  diIdxReportError(table);
  diGoPhantom(table);
  table.bof = true;
  return false;
}

uint32_t record_number(Value number) {
  const double n = number.number();
  return n >= 1 && n <= UINT32_MAX ? static_cast<uint32_t>(n) : 0;
}

bool go_top(DbfIdxState& table) { return go_to_edge(table, kForward, "GoTop()"); }
bool go_bottom(DbfIdxState& table) { return go_to_edge(table, kBackward, "GoBottom()"); }

// The step of a walk through the table, from a record in the buffer that holds no change, to one that exists: it
// reads, writes, locks and follows nothing, as the general skip would not for it.
bool steps_at_once(const DbfIdxState& table, int n) {
  return n > 0 && table.stat.open && !table.ucRecStat.changed && skips_without_reading(table, n);
}

int step_at_once(DbfIdxState& table, int n) {
  table.ucRecStat.found = table.bof = false;
  return advance(table, n);
}

// A walk skips once for every record, and mostly by steps_at_once, which needs no room on the stack.
int diSkip(DbfIdxState& table, int n) {
  return steps_at_once(table, n) ? step_at_once(table, n) : skip_generally(table, n);
}

void add_navigation(Class& c) {
  add_task<"gotop", gotop>(c);
  add_task<"gobottom", gobottom>(c);
  add_task<"goto", go_to>(c);
  common_driver_members.skip = direct_skip;
  common_driver_members.step_at_once = step_unseen;
  c.method("skip", common_driver_members.skip);
  c.assign("recno", on_table<set_recno>);
}

}  // namespace dv
