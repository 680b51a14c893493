// Searching, counting and adding up. These are no tasks themselves: the messages that they send are.
#include <vector>

#include "db/drivers/area/selection.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/walk.h"
#include "db/drivers/native_block.h"
#include "db/drivers/search.h"

namespace dv {
namespace {

Value not_found(DbfIdxState& table) {
  table.ucRecStat.found = false;
  return false;
}

// locate(xFor, [xWhile], [xRange])
Value locate(DbfIdxState& table, Args args) {
  if (!table.stat.open || !is_block_or_text(args[0])) return not_found(table);
  const AreaScope here(table.pxArea);
  const Value wanted = as_condition(args[0]);
  const Value limit = is_block_or_text(args[1]) ? as_condition(args[1]) : Value();
  if (wanted.is_error() || limit.is_error()) return not_found(table);
  const Value range = args[2];
  if (limit.is_nil() && !range.is_numeric() && !range.logical_or(false)) send(table.self(), "gotop");
  const Value locate_block = make_locate_block(wanted);
  put(table.self(), "setlocate", locate_block);
  return search_from_here(table.self(), locate_block, {.while_condition = limit, .rest = range});
}

Value continue_locate(DbfIdxState& table, Args) {
  const Value locate_block = get(table.self(), "getlocate");
  if (!table.stat.open || !locate_block.is_block()) return not_found(table);
  const AreaScope here(table.pxArea);
  return continue_search(table.self(), locate_block);
}

// Runs `step()` for each record in the scope, and answers how many there were.
template <class Step>
int64_t visit(DbfIdxState& table, Args scope, Step step) {
  int64_t count = 0;
  const Value counting = native_block([&] { return step(), ++count, true; });
  send(table.self(), "eval", counting, scope[0], scope[1], scope[2]);
  return count;
}

// count([xFor], [xWhile], [xRange])
Value count(DbfIdxState& table, Args args) {
  return table.stat.open ? visit(table, args, [] {}) : 0;
}

// Of a block, a text, or an array in which anything else is left out.
std::vector<Value> terms_of(Value given) {
  std::vector<Value> terms;
  const auto take = [&](Value term) {
    const Value block = is_block_or_text(term) ? as_condition(term) : Value();
    if (block.is_block()) terms.push_back(block);
  };
  take(given);
  for (Value term : given.elements()) take(term);
  return terms;
}

struct Totals {
  Value sums;
  int64_t records;
};

Totals add_up(DbfIdxState& table, Args args, const char* operation) {
  const std::vector<Value> terms = terms_of(args[0]);
  if (terms.empty()) {
    table.fail(operation, Err::argument_type, "CodeBlock, Character or Array of Chars or CBs expexted");
    return {array_of(0), 0};
  }
  const Value sums = make_array(static_cast<int>(terms.size()));
  for (Var sum : sums.elements()) sum = 0;
  return {sums, visit(table, args.from(1), [&] {
            for (size_t i = 0; i < terms.size(); ++i) sums[i + 1] += vgsBlockEval(terms[i]);
          })};
}

// sum(xTerms, [xFor], [xWhile], [xRange]): an array with one total for each term.
Value sum(DbfIdxState& table, Args args) { return add_up(table, args, "Sum()").sums; }

Value average(DbfIdxState& table, Args args) {
  const Totals totals = add_up(table, args, "Average()");
  if (totals.records == 0) return totals.sums;
  for (Var total : totals.sums.elements()) total /= totals.records;
  return totals.sums;
}

Value getlocate(DbfIdxState& table, Args) { return snapshot(table.pvLocateBlk); }
Value concurrenc(DbfIdxState& table, Args) { return table.ucRecStat.auto_lock ? 1 : 0; }

}  // namespace

void add_record_sets(Class& c) {
  c.method("locate", on_table<locate>)
      .method("continue", on_table<continue_locate>)
      .method("count", on_table<count>)
      .method("sum", on_table<sum>)
      .method("average", on_table<average>)
      .access("getlocate", on_table<getlocate>)
      .access("concurrenc", on_table<concurrenc>);
}

}  // namespace dv
