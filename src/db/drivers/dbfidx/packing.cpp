// PACK and ZAP. The table stays open, and keeps its work area, filter, relations and indexes.
#include "db/drivers/area/selection.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/operations.h"
#include "db/engine/index/order.h"
#include "db/engine/pack/rewrite.h"
#include "db/engine/table/header.h"
#include "db/engine/table/same_file.h"

namespace dv {
namespace {

bool has_foreign_memos(const DbfIdxState& table) {
  const auto is_memo = [](const DbfFieldDescriptor& field) { return field.type == FieldType::memo; };
  return table.stat.foreign && std::ranges::any_of(table.fields, is_memo);
}

bool may_rewrite(DbfIdxState& table, Rewrite kind) {
  const char* operation = kind == Rewrite::pack ? "Pack()" : "Zap()";
  if (!table.stat.open) return false;
  if (!table.stat.exclusive || table.stat.read_only) {
    return table.fail(operation, Err::illegal_database_operation, "EXCLUSIVE + non RDONLY required");
  }
  if (diCheckChain(table, ChainTest::open_elsewhere) == Chain::conflict) {
    vgs_rte(Err::illegal_database_operation, format("cannot %s multiple open databases", command_name(kind)));
    return false;
  }
  return kind == Rewrite::zap || !has_foreign_memos(table) ||
         table.fail(operation, Err::illegal_database_operation, "the memos of a foreign table cannot be copied");
}

// An index that is not rebuilt holds the old record numbers. So a failure or a BREAK gives up all of them, before a
// commit can stamp one as being in step.
void rebuild_indexes(DbfIdxState& table, Rewrite kind) {
  if (table.papIdx.empty()) return;
  trace_packing("indexing...");
  const int order = table.order;
  bool rebuilt = false;
  const ScopeExit give_up([&] { rebuilt ? void() : give_up_orders(table); });
  rebuilt = send(table.self(), "reindex").is_true();
  if (!rebuilt) return;
  UpdateCounter(table);
  if (kind == Rewrite::zap) send(table.self(), "indexcheck");
  send(table.self(), "setorder", order);
}

// True when the table has its new contents.
bool __dbzappac(DbfIdxState& table, Rewrite kind) {
  const AreaScope here(table.pxArea);
  if (!rewrite_table(table, kind)) return false;
  table.pvLocateBlk = Value();
  table.order_condition = {};
  clear_scope(table);
  rebuild_indexes(table, kind);
  go_top(table);
  trace_packing("done...");
  return true;
}

// Only the checks are the task.
Value rewrite(Value driver, Rewrite kind) {
  DbfIdxState& table = table_of(driver);
  const TableLink link(table);
  const bool allowed = run_task(table, kind == Rewrite::pack ? "pack" : "zap",
                                [&] { return may_rewrite(table, kind) || task_failed(table).is_true(); });
  return allowed && table.stat.open && __dbzappac(table, kind);
}

Value pack(Args args) { return rewrite(args[0], Rewrite::pack); }
Value zap(Args args) { return rewrite(args[0], Rewrite::zap); }

}  // namespace

// __DBZAPPAC(oDb, lPack): packs or empties the table of that driver.
DV_BUILTIN(__dbzappac) {
  return find_table(args[0]) ? rewrite(args[0], args[1].is_true() ? Rewrite::pack : Rewrite::zap) : Value(false);
}

void add_packing(Class& c) { c.method("pack", pack).method("zap", zap); }

}  // namespace dv
