// Relations: whenever a table has moved, its children move to the records that belong to the current one.
#include "core/eval/evaluator.h"
#include "core/native/parcheck.h"
#include "core/value/block.h"
#include "db/drivers/area/selection.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/relation_use.h"

namespace dv {
namespace {

bool is_in_use(Value driver) { return driver.is_object() && get(driver, "used").is_true(); }

// ---- Following ----

void trace_step(const DbfIdxState& table, const char* step, bool with_callers, SourceLine where = SourceLine::here()) {
  DV_TRACE(kTraceAreas, "%s diResolveRelations():%d %s alias=%s currRec=%d eof=%d%s%s\n", vgs_timestr(), where.line,
           step, table.acAlias.c_str(), static_cast<int>(table.recno), table.eof, with_callers ? " " : "",
           with_callers ? vgsCallstack() : "");
}

void move_child(const DbfIdxState& parent, Value child, Value key_block) {
  const bool indexed = get(child, "indexcount").integer_or(0) > 0 && send(child, "indexord").integer_or(0) != 0;
  const Value key = vgsBlockEval(key_block);
  if (!parent.eof && indexed) {
    trace_step(parent, "->seek", false);
    send(child, "seek", key, false);
  } else if (!parent.eof && key.is_numeric_or_logical()) {
    trace_step(parent, "->goto", false);
    send(child, "goto", key);
  } else {
    trace_step(parent, "->eof", false);
    send(child, "gobottom");
    send(child, "skip");
  }
}

void give_up_relations(DbfIdxState& table, int number) {
  const std::string alias = table.acAlias;
  vgs_rte(Err::developer_warning,
          format("Relation #%d from alias '%s';is not available anymore - related database(s) closed?;"
                 "'Ignore' will close relation(s) from %s by SET RELATION TO",
                 number, alias.c_str(), alias.c_str()));
  send(table.self(), "clearrelation");
}

void diResolveRelations(DbfIdxState& table) {
  if (!table.stat.open) return;
  if (table.relations_ignored) return trace_step(table, "-relations ignored-", true);
  trace_step(table, "-start-", true);
  const TableLink link(table);
  const TemporaryScope temporaries;
  const AreaScope here(table.pxArea);
  for (int i = 0; i < table.iRelCnt; ++i) {
    // Copies, since the code that runs may clear the relations.
    const Value child = snapshot(table.papRel[i].child), key_block = snapshot(table.papRel[i].key_block);
    if (!is_in_use(child)) return give_up_relations(table, i + 1);
    move_child(table, child, key_block);
  }
  trace_step(table, "-end-", true);
}

// ---- Setting ----

// Relations that are switched off count too.
bool leads_to(Value from, Value to) {
  if (from.is_same(to)) return true;
  const DbfIdxState* table = find_table(from);
  return table && std::ranges::any_of(table->papRel, [&](const Relation& next) { return leads_to(next.child, to); });
}

// Of a block, a text, or an array of the pieces of a text. Anything else gives no block.
Value key_block_of(Value key) {
  if (key.is_array()) {
    Value joined = "";
    for (const Value piece : key.elements()) joined = joined + piece;
    key = joined;
  }
  return key.is_text() ? Value(vgsMakeCodeblock(key.text())) : key;
}

// The relation of that number, by default the first, or null.
Relation* relation_at(DbfIdxState& table, Value number) {
  const int n = number.integer_or(1);
  return n >= 1 && n <= std::ssize(table.papRel) ? &table.papRel[n - 1] : nullptr;
}

// setrelation(oChild, xKey, [cKeyText | lMultiple], [lMultiple]): adds a relation.
// setrelation(NIL, NIL, NIL, NIL, [nRelation], [lMultiple]): whether one is one-to-many; sets that.
Value setrelation(DbfIdxState& table, Args args) {
  constexpr int kQueryArguments = 4;
  if (!table.stat.open) return task_failed(table);
  if (args.count() >= kQueryArguments && !args.has(0) && !args.has(1) && !args.has(2) && !args.has(3)) {
    Relation* asked = relation_at(table, args[4]);
    return asked && std::exchange(asked->multiple, args.logical_or(5, asked->multiple));
  }
  const Value child = args[0], key_block = key_block_of(args[1]);
  if (!key_block.is_block() || !is_in_use(child) || leads_to(child, table.self())) {
    table.fail("SetRelation()", Err::argument_value, "");
    return task_failed(table);
  }
  table.papRel.push_back({Held(child), Held(args.is_text(2) ? args[2] : Value()), Held(key_block),
                          args.logical_or(2, args.logical_or(3, false))});
  table.iRelCnt = static_cast<int>(table.papRel.size());
  ++relations_ever_set;
  follow_relations(table);
  return true;
}

const Relation* asked_relation(DbfIdxState& table, Args args) {
  DVvar* arguments[] = {table.self(), args[0]};
  const Args with_self(std::size(arguments), arguments);
  const bool refused = args.has(0) && vgs_parcheck(with_self, 1, "IiNF", kWrongRaises | kParReturn) == kParReturn;
  return refused ? nullptr : relation_at(table, args[0]);
}

// relation([nRelation]): its key expression.
Value relation(DbfIdxState& table, Args args) {
  const Relation* asked = asked_relation(table, args);
  return asked ? asked->key_text.text_or("") : "";
}

// relationobject([nRelation]): the driver of its child.
Value relationobject(DbfIdxState& table, Args args) {
  const Relation* asked = asked_relation(table, args);
  return asked ? snapshot(asked->child) : Value();
}

// ignorerelation([lIgnore]): whether the children are left where they are; sets that.
Value ignorerelation(DbfIdxState& table, Args args) {
  return !table.papRel.empty() && std::exchange(table.relations_ignored, args.logical_or(0, table.relations_ignored));
}

Value isrelation(DbfIdxState& table, Args) { return table.iRelCnt > 0; }

Value assign_isrelation(DbfIdxState& table, Args args) {
  table.iRelCnt = args[0].is_true() ? static_cast<int>(table.papRel.size()) : 0;
  return args[0];
}

}  // namespace

void add_relations(Class& c) {
  driver_hooks.resolve_relations = diResolveRelations;
  add_task<"setrelation", setrelation>(c);
  add_task<"relation", relation>(c);
  add_task<"relationobject", relationobject>(c);
  add_task<"ignorerelation", ignorerelation>(c);
  c.access("isrelation", on_table<isrelation>).assign("isrelation", on_table<assign_isrelation>);
}

}  // namespace dv
