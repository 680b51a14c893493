// INDEX ON and REINDEX.
#include "core/settings.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/operations.h"
#include "db/engine/index/creation.h"
#include "db/engine/index/key_sort.h"
#include "db/engine/lock/internal_lock.h"
#include "db/engine/table/header.h"
#include "db/engine/table/records.h"

namespace dv {
namespace {

constexpr const char* kOperation = "CreateOrder()";

// setordercondition([cFor], [bFor], [lAll], [bWhile], [bEval], [nInterval], [nStart], [nNext], [nRecord], [lRest],
// [lDescend]): for the next build.
Value setordercondition(DbfIdxState& table, Args args) {
  enum Argument { kForText, kFor, kAll, kWhile, kEval, kInterval, kStart, kNext, kRecord, kRest, kDescend };
  if (!table.stat.open) return task_failed(table);
  if (args[kWhile].is_block() && (args.text_or(kForText, "").empty() || !args[kFor].is_block())) {
    vgs_rte(Err::missing_argument, "oRdd:SetOrderCondition() WHILE without FOR");
    return task_failed(table);
  }
  OrderCondition& condition = table.order_condition;
  if (args.is_text(kForText)) condition.for_text = args[kForText];
  if (args[kFor].is_block()) condition.for_block = args[kFor];
  if (args[kWhile].is_block()) {
    condition.while_block = args[kWhile];
    condition.next_count = kScopeRest;
  }
  if (args[kEval].is_block()) {
    condition.eval_block = args[kEval];
    condition.eval_interval = std::max(args.integer_or(kInterval, 1), 1);
  }
  condition.start_record = args[kRest].is_true() ? std::max(args.integer_or(kStart, 1), 1) : 1;
  condition.next_count = args.integer_or(kNext, condition.next_count);
  if (args.is_numeric(kRecord)) {
    condition.next_count = 1;
    condition.start_record = record_number(args[kRecord]);
  }
  condition.all = args[kAll].is_true();
  condition.descending = args[kDescend].is_true();
  return true;
}

// A condition serves one build, whatever comes of it.
OrderCondition take_condition(DbfIdxState& table) { return std::exchange(table.order_condition, {}); }

bool may_keep_order(DbfIdxState& table, const OrderCondition& condition) {
  if (table.index_count == 0) {
    return table.fail(kOperation, Err::developer_warning, "KEEPINDEX only with open index, ignored");
  }
  if (!condition.for_block.is_block()) {
    return table.fail(kOperation, Err::developer_warning, "KEEPINDEX only with FOR clause, ignored");
  }
  return table.order > 0;
}

// An EVAL block that has ended the build early has set the abort flag, which is not meant for this move.
void go_to_first_key(DbfIdxState& table) {
  table.order = 1;
  const ScopedValue not_aborted(table.tasks.aborted, false);
  go_top(table);
}

bool build_and_open(DbfIdxState& table, const NewIndex& index, const std::string& name,
                    const OrderCondition& condition) {
  const WriteLock lock(table, kOperation);
  table.bof = table.ucRecStat.found = false;
  if (!lock || !store_or_drop_change(table) || !UpdateCounter(table) || !updat_dbfhdr(table)) return false;
  if (!index.keep) {
    close_indexes(table);
    diGoPhantom(table);
    table.bof = true;
  }
  follow_relations(table);
  const std::optional<std::string> path = diIdxCreate(table, index, condition);
  OrderLink order = path ? diIdxOpen(table, *path, true, name) : nullptr;
  if (!order) return false;
  table.papIdx.assign(1, std::move(order));
  table.index_count = 1;
  go_to_first_key(table);
  return true;
}

enum CreateArgument { kBag, kOrder, kKeyText, kKeyBlock, kUnique, kNoLock, kKeep };

bool check_arguments(DbfIdxState& table, Args args) {
  if (!args.is_text(kBag) && !args.is_text(kOrder)) {
    return table.fail(kOperation, Err::illegal_type,
                      format("order bag name = type(%c), order name = type(%c);but one of them must be type(C)",
                             letter(args[kBag].type()), letter(args[kOrder].type())));
  }
  return args.is_text(kKeyText) ||
         table.fail(kOperation, Err::illegal_type,
                    format("expression key type is (%c), must be (C)", letter(args[kKeyText].type())));
}

bool create_order(DbfIdxState& table, Args args) {
  const OrderCondition condition = take_condition(table);
  if (!table.stat.open || !check_arguments(table, args)) return false;
  log_index_step("::createorder() start");
  const std::string name(args.text_or(kOrder, ""));
  const NewIndex index{.file_name = std::string(args.text_or(kBag, name)),
                       .key_text = args[kKeyText].string(),
                       .key_block = args[kKeyBlock].is_block() ? snapshot(args[kKeyBlock]) : Value(),
                       .unique = args.truth_or(kUnique, flags.unique),
                       .keep = args[kKeep].is_true() && may_keep_order(table, condition)};

  // The file lock comes before the internal lock, without which its holder could not give it up.
  const bool needs_lock = !args[kNoLock].is_true() && !table.stat.exclusive && !table.stat.file_locked;
  if (needs_lock && !may_lock_automatically(table))
    return table.fail(kOperation, Err::not_locked, "FILE LOCK required");
  if (needs_lock && !call("autoflock", table.self()).is_true()) return false;
  AutomaticLock file_lock(table, needs_lock);
  const bool created = build_and_open(table, index, name, condition);
  file_lock.release();
  if (created) log_index_step("::createorder() end");
  return created;
}

// createorder(cFile, [cOrder], cKey, [bKey], [lUnique], [lNoLock], [lKeepIndex]): builds an index, and opens it in
// place of all others.
Value createorder(DbfIdxState& table, Args args) {
  return create_order(table, args) ? Value(true) : task_failed(table);
}

// createindex(cFile, cKey, [bKey], [lUnique], [lNoLock], [lKeepIndex])
Value createindex(DbfIdxState& table, Args args) {
  return send(table.self(), "createorder", args[0], Value(), args[1], args[2], args[3], args[4], args[5]);
}

bool rebuild_orders(DbfIdxState& table) {
  constexpr const char* kReindex = "ReIndex()";
  OrderCondition condition = take_condition(table);
  if (!table.stat.open) return false;
  if (!table.stat.exclusive || table.stat.read_only) {
    return table.fail(kReindex, Err::no_database, "EXCLUSIVE + non RDONLY required");
  }
  if (table.papIdx.empty()) return report_no_order(table, kReindex);

  table.eof = table.bof = table.ucRecStat.found = false;
  store_or_drop_change(table);
  diWriteCounter(kSettleIfPending, table);
  table.index_error = IndexError::none;
  table.faulty_index = nullptr;
  table.DiNdxOp = IndexSync::flush;
  // Also those that were given up as out of step: this is their cure.
  table.index_count = static_cast<int>(table.papIdx.size());
  for (int number = 1; const OrderLink order = order_at(table, number); ++number) {
    if (diIdxReindex(*order, std::exchange(condition, {}))) continue;
    // Neither this one nor those behind it may be taken for good without a look.
    while (const OrderLink unbuilt = order_at(table, number++)) diIdxCheckSync(*unbuilt);
    return false;
  }
  if (table.index_count > 0) go_to_first_key(table);
  return table.index_count > 0;
}

Value reindex(DbfIdxState& table, Args) { return rebuild_orders(table) ? Value(true) : task_failed(table); }

}  // namespace

void add_order_building(Class& c) {
  add_task<"setordercondition", setordercondition>(c);
  add_task<"createorder", createorder>(c);
  add_task<"createindex", createindex>(c);
  add_task<"reindex", reindex>(c);
}

}  // namespace dv
