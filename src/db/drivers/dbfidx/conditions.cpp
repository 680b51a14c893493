// The filter, and the FOR and WHILE conditions and the scope that govern record-set commands.
#include "core/eval/evaluator.h"
#include "core/value/block.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/operations.h"

namespace dv {
namespace {

bool wrong_type(DbfIdxState& table, const char* operation) { return table.fail(operation, Err::argument_type, ""); }

bool set_filter(DbfIdxState& table, Value condition, Value text) {
  constexpr const char* kOperation = "SetFilter()";
  clear_filter(table);
  if (!text.is_nil() && !text.is_text()) return wrong_type(table, kOperation);
  if (condition.is_nil()) condition = text;
  if (condition.is_nil()) return true;

  if (condition.is_text()) {
    if (condition.is_empty()) return true;
    condition = vgsMakeCodeblock(condition.text());
  } else if (condition.is_block() && !is_condition(table, condition)) {
    return table.fail(kOperation, Err::argument_type, "block must return logical");
  }
  if (!condition.is_block()) return wrong_type(table, kOperation);
  table.pvFilterBlk = condition;
  if (!text.is_nil()) table.pvFilterText = text;
  return true;
}

// setfilter([bFilter | cFilter], [cFilter])
Value setfilter(DbfIdxState& table, Args args) {
  return set_filter(table, args[0], args[1]) ? Value(true) : task_failed(table);
}

Value filter(DbfIdxState& table, Args) { return table.pvFilterText.text_or(""); }

Value assign_filter(DbfIdxState& table, Args args) {
  const Value condition = args[0];
  if (condition.is_nil() || condition.is_block() || condition.is_text()) {
    set_filter(table, condition, condition.is_text() ? condition : Value());
  } else {
    clear_filter(table);
    wrong_type(table, "Filter Assign");
  }
  return condition;
}

// ignorefilter([lIgnore]): a note for the program; the filter stays in force.
Value ignorefilter(DbfIdxState& table, Args args) {
  return table.stat.open && std::exchange(table.filter_ignored, args.logical_or(0, table.filter_ignored));
}

bool store_condition(DbfIdxState& table, Held& place, Value block, const char* operation) {
  place = Value();
  if (block.is_nil()) return true;
  if (!block.is_block() || !is_condition(table, block)) return wrong_type(table, operation);
  place = block;
  return true;
}

Value forblock(DbfIdxState& table, Args) { return snapshot(table.pvForBlk); }

Value assign_forblock(DbfIdxState& table, Args args) {
  const Value block = args.has(0) && args.is_text(0) ? Value(vgsMakeCodeblock(args.text(0))) : args[0];
  return store_condition(table, table.pvForBlk, block, "ForBlock Assign") ? args[0] : Value(false);
}

Value assign_whileblock(DbfIdxState& table, Args args) {
  return store_condition(table, table.pvWhileBlk, args[0], "WhileBlock Assign") ? args[0] : Value(false);
}

Value assign_setlocate(DbfIdxState& table, Args args) {
  return store_condition(table, table.pvLocateBlk, args[0], "SetLocate Assign") ? args[0] : Value(false);
}

// .F. for all records, .T. for the rest, else the count of NEXT.
Value scope(DbfIdxState& table, Args) {
  if (table.iScope == kScopeAll || table.iScope == kScopeRest) return table.iScope == kScopeRest;
  return table.iScope;
}

Value assign_scope(DbfIdxState& table, Args args) {
  if (args.has(0) && !args[0].is_numeric_or_logical()) return wrong_type(table, "Scope Assign");
  table.iScope = args.integer_or(0, args[0].is_true() ? kScopeRest : kScopeAll);
  return args[0];
}

Value clearfilter(DbfIdxState& table, Args) { return clear_filter(table), true; }
Value clearscope(DbfIdxState& table, Args) { return clear_scope(table), true; }

Value clearlocate(DbfIdxState& table, Args) {
  table.pvLocateBlk = Value();
  return true;
}

}  // namespace

bool is_condition(DbfIdxState& table, Value block) {
  const TemporaryScope temporaries;
  return Value(table.pxArea ? vgsWABlockEval(table.pxArea, block) : vgsBlockEval(block)).is_numeric_or_logical();
}

void clear_filter(DbfIdxState& table) {
  table.pvFilterText = Value();
  table.pvFilterBlk = Value();
}

void clear_scope(DbfIdxState& table) {
  table.iScope = kScopeAll;
  table.pvForBlk = Value();
  table.pvWhileBlk = Value();
}

void add_conditions(Class& c) {
  add_task<"setfilter", setfilter>(c);
  add_task<"ignorefilter", ignorefilter>(c);
  add_task<"clearfilter", clearfilter>(c);
  add_task<"clearlocate", clearlocate>(c);
  add_task<"clearscope", clearscope>(c);
  c.access("filter", on_table<filter>)
      .assign("filter", on_table<assign_filter>)
      .access("forblock", on_table<forblock>)
      .assign("forblock", on_table<assign_forblock>)
      .assign("whileblock", on_table<assign_whileblock>)
      .assign("setlocate", on_table<assign_setlocate>)
      .access("scope", on_table<scope>)
      .assign("scope", on_table<assign_scope>);
}

}  // namespace dv
