// The message `eval`, on which every command over a set of records rests.
#include "db/drivers/dbfidx/walk.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "core/eval/evaluator.h"
#include "core/link/linker.h"
#include "core/settings.h"
#include "core/startup/signals.h"
#include "core/text/text.h"
#include "core/value/block.h"
#include "db/drivers/area/field_variable.h"
#include "db/drivers/area/selection.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/direct.h"
#include "db/drivers/dbfidx/field_codec.h"
#include "db/drivers/dbfidx/operations.h"
#include "db/drivers/search.h"
#include "db/engine/table/records.h"

namespace dv {
namespace {

enum EvalArgument { kStep, kFor, kWhile, kRange };

// A LOCATE for a text in a character field of an exclusive table, which nothing else can change while it searches: a
// record whose trimmed copy does not hold the text within the field's bytes cannot meet the condition, and is passed
// over as the condition would pass it, without being read into the buffer. Each record that may meet it is read and
// its condition run as ever. Only where no code of a program can run between the records: no trace, no BLOCKEVAL, no
// events to serve, no conversion of the text read, and a field that the common driver reads.
class KeptTextSearch {
 public:
  static std::optional<KeptTextSearch> of(const DbfIdxState& table, Value condition) {
    const std::optional<TextInField> sought = text_sought(condition);
    if (!sought || sought->text.empty() || sought->text.ends_with(' ')) return std::nullopt;
    if (!table.stat.open || !table.stat.exclusive) return std::nullopt;
    const DVvar* const field = vgsPlainField(table.pxArea, sought->symbol);
    const size_t index = field ? static_cast<size_t>(field->symbol) - 1 : SIZE_MAX;
    if (index >= table.papFields.size() || table.papFields[index] != field) return std::nullopt;
    const DbfFieldDescriptor& descriptor = table.fields[index];
    if (descriptor.type != FieldType::character) return std::nullopt;
    return KeptTextSearch(descriptor.offset, descriptor.width(), sought->text);
  }

  // Whether the current record surely does not meet the condition. What a program may change, a filter's code for
  // one, is asked anew for each record.
  bool cannot_hold(const DbfIdxState& table) const {
    return reads_kept(table) && !table.window.trimmed.has_part(table.recno, text_, offset_, width_);
  }

  // How many records from the current one on surely do not meet the condition, where a walk that only moves passes
  // over them all at once, as it would pass one after the other: at most `count` - 1 of them where the count is
  // positive, and none from the last record, where the next step reaches the end of the table the general way. The
  // step over them is one of steps_at_once, and can neither fail nor abort the walk.
  uint32_t records_passed(const DbfIdxState& table, int count) const {
    if (count == 0 || table.tasks.aborted || table.ucRecStat.unreadable) return 0;
    if (!reads_kept(table) || !steps_at_once(table, 1)) return 0;
    const uint64_t n = table.recno;
    const uint64_t last = count > 0 ? std::min<uint64_t>(table.lastrec, n + count - 1) : table.lastrec;
    const auto to = static_cast<uint32_t>(std::min<uint64_t>(last, n + INT_MAX));
    return table.window.trimmed.first_with_part(text_, offset_, width_, static_cast<uint32_t>(n), to) - n;
  }

 private:
  // Whether the current record is one whose copy the condition would see as it is.
  static bool reads_kept(const DbfIdxState& table) {
    if (reads_may_convert() || gui_mode() || table.tasks.every_interval > 0 || looks_on(Looking::any_trace))
      return false;
    const uint32_t n = table.recno;
    return !table.ucRecStat.changed && !table.eof && n != 0 && n <= table.lastrec && table.window.trimmed.holds(n);
  }

  KeptTextSearch(size_t offset, size_t width, std::string_view text) : offset_(offset), width_(width), text_(text) {}

  size_t offset_, width_;
  PartFinder text_;  // of the condition's own text, which the walk holds
};

struct Walk;

// The step {|| DBDELETE()} over the common driver's table, as in DELETE ALL: where the current area is the table's, no
// trace is on, DBDELETE is the runtime's own and the mark of the record only goes to the gathered writes, which can
// neither fail nor run code of a program, the driver's delete member marks it without the block and the call around
// it, which show nothing of themselves then. Any other record takes the step as ever.
//
// Where the walk over such records only steps from one to the next, the records that follow are marked in a run.
class DeletionInPlace {
 public:
  static bool applies(Value step) {
    if (!runs_body(step, delete_current_record)) return false;
    const FunctionEntry* const function = function_entry("dbdelete");
    return function && function->reach != Reach::own_code;
  }

  // False where the step is still to run. `visited` counts the records passed, as the walk does.
  static bool marked(DbfIdxState& table, Walk& walk, uint32_t& visited);

 private:
  static bool marked_alone(DbfIdxState& table) {
    if (!table.pxArea || current_area != table.pxArea || !marks_without_writing(table)) return false;
    const DirectMember delete_record = direct_member(*table.pxArea, &CommonDriverMembers::delete_record);
    if (!delete_record) return false;
    DVvar* self[] = {table.self()};
    delete_record({1, self});
    return true;
  }

  static bool runs_on(const DbfIdxState& table, const Walk& walk);
  static uint32_t mark_following(DbfIdxState& table, int& count);
  static uint32_t mark_run(DbfIdxState& table, Walk& walk);
};

// The blocks are copies, since a step may assign to whatever they came from.
struct Walk {
  Value step, for_block, while_block;
  int count;          // kScopeAll, or from the current record: so many, or with any other negative count all
  Value sought = {};  // where the WHILE is a LOCATE's: the condition of the record that it looks for
  std::optional<KeptTextSearch> kept_search = {};  // where the condition is one
  bool only_moves = false;                         // where there is neither a step to run nor a FOR to ask
  bool deletes = false;                            // where the step is DeletionInPlace's
};

// Between two records such a walk does no more than the skip of steps_at_once, which reads nothing and follows
// nothing, and the count of diTaskEvery, which serves nothing: there are no conditions, nothing is hidden and nothing
// related, the walk is in natural order and no program has asked to be told. With SET DELETED on the walk skips by its
// own steps, which look at the mark of each record passed.
bool DeletionInPlace::runs_on(const DbfIdxState& table, const Walk& walk) {
  return walk.for_block.is_nil() && walk.while_block.is_nil() && table.order == 0 && !hides_records(table) &&
         table.iRelCnt == 0 && !gui_mode() && table.tasks.every_interval == 0 && !table.tasks.aborted;
}

// The walk's step to each record and the delete member's mark of it, as long as the record is in the walk's scope,
// exists and takes its mark in the gathered writes without writing them. The walk goes on from the last one marked,
// and steps to the next as ever: one at a window's end, say, takes the step with its write and its errors. Answers how
// many it marked.
uint32_t DeletionInPlace::mark_following(DbfIdxState& table, int& count) {
  uint32_t marked = 0;
  // As many as the window takes at once, until the next one does not join it.
  while (const uint32_t run =
             store_following_marks(table, count < 0 ? UINT32_MAX : std::max(count - 1, 0), kDeletedMark)) {
    if (count > 0) count -= static_cast<int>(run);
    marked += run;
  }
  return marked;
}

uint32_t DeletionInPlace::mark_run(DbfIdxState& table, Walk& walk) {
  return runs_on(table, walk) ? mark_following(table, walk.count) : 0;
}

bool DeletionInPlace::marked(DbfIdxState& table, Walk& walk, uint32_t& visited) {
  if (!marked_alone(table)) return false;
  visited += mark_run(table, walk);
  return true;
}

// The constant NIL block, the step of a search that only moves, does nothing: the walk need not run it.
bool does_nothing(Value step) { return step->payload.shared.routine == vgs_nil_block->payload.shared.routine; }

// The numbers, from 1, of the arguments that are wrong.
std::string wrong_arguments(Args args) {
  std::string list;
  const auto check = [&](EvalArgument index, bool right) {
    if (!right) list += format("%d ", index + 1);
  };
  check(kStep, args.has(kStep) && args[kStep].is_block());
  check(kFor, !args.has(kFor) || is_block_or_text(args[kFor]));
  check(kWhile, !args.has(kWhile) || is_block_or_text(args[kWhile]));
  check(kRange, !args.has(kRange) || args[kRange].is_numeric_or_logical());
  return list;
}

Walk walk_of(const DbfIdxState& table, Args args) {
  const Value step = snapshot(args[kStep]);
  if (!args.has(kFor) && !args.has(kWhile) && !args.has(kRange)) {
    return {step, snapshot(table.pvForBlk), snapshot(table.pvWhileBlk), table.iScope};
  }
  int count = args.has(kWhile) || args.logical_or(kRange, false) ? kScopeRest : kScopeAll;
  if (args.has(kRange)) count = args.integer_or(kRange, count);
  return {step, as_condition(args[kFor]), as_condition(args[kWhile]), count};
}

// The turns of a search that only moves, over the records that its kept copies show to lack the text, taken as one
// step: they would run nothing, and leave nothing but the record, the count and the number of records visited.
void pass_over_lacking(Walk& walk, DbfIdxState& table, uint32_t& visited) {
  const uint32_t passed = walk.kept_search->records_passed(table, walk.count);
  if (passed == 0) return;
  diSkip(table, static_cast<int>(passed));
  if (walk.count > 0) walk.count -= static_cast<int>(passed);
  visited += passed;
}

// A LOCATE's WHILE answers what its condition does not: that answer is taken here, without the block around it, for
// each record that the search visits.
bool goes_on(Walk& walk, DbfIdxState& table, uint32_t& visited) {
  if (walk.while_block.is_nil()) return true;
  if (walk.sought.is_nil()) return vgsHeldBlockEvalTrue(walk.while_block);
  if (walk.kept_search) {
    if (walk.only_moves) pass_over_lacking(walk, table, visited);
    if (walk.kept_search->cannot_hold(table)) return true;
  }
  return Value(passed_over(walk.sought)).is_true();
}

// An ending signal that waits to be served stops the walk between two records, as an abort does, so that the end
// begins at the next statement with the table whole and its indexes in step with it.
bool stops_for_the_end(DbfIdxState& table) { return end_waits() && (table.tasks.aborted = true); }

// False when it was aborted, or a record could not be read or written. Closing the table sets EOF, and so ends the
// walk.
bool run(DbfIdxState& table, Walk walk) {
  const AreaScope here(table.pxArea);
  const NestedTasks nested(table);
  uint32_t visited = 0;
  bool whole = true;
  const bool steps = !does_nothing(walk.step);
  // The walk holds its blocks, which it copied, while it runs them.
  const bool filters = !walk.for_block.is_nil();
  const HeldBlock for_condition(walk.for_block), step(walk.step);
  for (Loop pass; !table.eof && goes_on(walk, table, visited) && walk.count != 0; pass.release_temporaries()) {
    if ((!filters || for_condition.eval_true()) && steps &&
        !(walk.deletes && DeletionInPlace::marked(table, walk, visited)))
      step.run();
    whole &= !table.ucRecStat.unreadable || !holds_current_record(table);
    // The last of so many records stays the current one.
    if ((walk.count < 0 || --walk.count > 0) && table.stat.open) {
      whole &= !table.ucRecStat.changed || store_or_drop_change(table);
      diSkip(table, 1);
    }
    if (diTaskEvery(table, ++visited) || stops_for_the_end(table)) return false;
  }
  return whole;
}

// eval(bStep, [xFor], [xWhile], [xRange]): .T. when the walk came to its end and all that it changed is written.
Value eval_records(DbfIdxState& table, Args args) {
  if (!table.stat.open) return task_failed(table);
  if (const std::string wrong = wrong_arguments(args); !wrong.empty()) {
    table.fail("Eval()", Err::argument_type,
               "1:<cbEval>;2:[<cbFor>|<cFor>];3:[<cbWhile>|<cWhile>];4:[<uScope>]);wrong or missing param(s) " + wrong);
    return task_failed(table);
  }
  const TemporaryScope temporaries;
  Walk walk = walk_of(table, args);
  if (walk.for_block.is_error() || walk.while_block.is_error()) return task_failed(table);
  walk.sought = locate_condition(walk.while_block);
  walk.kept_search = KeptTextSearch::of(table, walk.sought);
  walk.only_moves = does_nothing(walk.step) && walk.for_block.is_nil();
  walk.deletes = DeletionInPlace::applies(walk.step);
  const bool started =
      walk.count == kScopeAll ? run_task(table, "gotop", [&] { return go_top(table); }) : store_or_drop_change(table);
  if (!started) return task_failed(table);

  GatheredWrites gathered(table);
  const bool completed = run(table, walk);
  return gathered.finish() && completed ? Value(true) : task_failed(table);
}

Value whileblock(DbfIdxState& table, Args) { return snapshot(table.pvWhileBlk); }

}  // namespace

Value delete_current_record(Block&) { return call("dbdelete"); }

Value as_condition(Value block_or_text) {
  if (block_or_text.is_nil()) return {};
  return block_or_text.is_text() ? Value(vgsMakeCodeblock(block_or_text.text())) : snapshot(block_or_text);
}

CommandScope diScopeParam(const DbfIdxState& table, Args scope) {
  const bool stored = scope.count() == 0;
  CommandScope command{as_condition(stored ? Value(table.pvForBlk) : scope[0]),
                       as_condition(stored ? Value(table.pvWhileBlk) : scope[1])};
  const Value range = !stored ? scope[2] : table.iScope == kScopeAll ? Value(false) : Value(table.iScope);
  if (range.is_numeric()) command.next = range;
  if (range.is_logical()) command.rest = range;
  return command;
}

void add_walk(Class& c) {
  add_task<"eval", eval_records>(c);
  c.access("whileblock", on_table<whileblock>);
}

}  // namespace dv
