// Opening indexes, and choosing the controlling one.
#include "core/file/names.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "db/drivers/area/net_error.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/operations.h"
#include "db/engine/index/maintenance.h"
#include "db/engine/index/order.h"
#include "db/engine/lock/internal_lock.h"
#include "db/engine/table/header.h"
#include "db/engine/table/records.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

constexpr const char* kOpening = "SetIndex()";
constexpr const char* kChoosing = "SetOrder()";

bool is_listed(const DbfIdxState& table, const std::string& name) {
  if (table.index_count == 0) return false;
  const auto info = platform::file_info(vgs_findfile(name));
  for (int number = 1; info && number <= table.index_count; ++number) {
    if (order_at(table, number)->file.data().id() == info->id) return true;
  }
  return false;
}

// What is wrong with the new order is reported at its first use, which leaves the program a chance to rebuild it.
bool open_order(DbfIdxState& table, const std::string& name, bool lock_exclusively) {
  if (table.index_count == 0 && !table.papIdx.empty()) close_indexes(table);
  table.bof = table.eof = table.ucRecStat.found = false;
  const WriteLock lock(table, kOpening);
  store_or_drop_change(table);
  store_held_keys(table);
  // The new order has missed the writes so far, and the others have not.
  if (table.ucWrCntPend != 0) UpdateCounter(table);
  if (!lock || !updat_dbfhdr(table)) return false;
  const OrderLink order = diIdxOpen(table, name, lock_exclusively, {});
  if (!order) return false;

  table.papIdx.push_back(order);
  ++table.index_count;
  if (table.order == 0) table.order = 1;
  diIdxCheckSync(*order);
  diIdxVerify(*order);
  const IndexError found = std::exchange(table.index_error, IndexError::suppressed);
  const ScopeExit keep_finding([&] { table.index_error = table.index_count > 0 ? found : IndexError::none; });
  go_top(table);
  return true;
}

bool add_order(DbfIdxState& table, Args args) {
  if (!args.is_text(0)) return table.fail(kOpening, Err::illegal_type, "index name expected");
  if (trimmed(args.text(0)).empty()) return false;
  const std::string name = vgs_defext(args.text(0), ".idx");
  if (!is_listed(table, name)) return open_order(table, name, args.logical_or(2, false));
  return table.fail(kOpening, Err::developer_warning,
                    format("Attempt to multiple assign index '%s';to database with alias '%s' - ignored", name.c_str(),
                           table.acAlias.c_str()));
}

// setindex([cFile], NIL, [lExclusive]): opens one more index, or without a name closes all. Sets NETERR().
Value setindex(DbfIdxState& table, Args args) {
  if (table.stat.open && !args.has(0)) return send(table.self(), "clearindex");
  const bool opened = table.stat.open && add_order(table, args);
  vgsSetNetErr(!opened);
  return opened;
}

std::optional<int> order_named(DbfIdxState& table, std::string_view given) {
  if (given.empty()) return 0;
  std::string name = vgs_defext(given.substr(given.find_last_of("/\\:") + 1), table.pcIdxExt);
  if (switches[Switch::lowerfiles]) {
    name = lower_case(name);
  } else if (switches[Switch::upperfiles]) {
    name = upper_case(name);
  }
  for (int number = 1; number <= table.index_count; ++number) {
    if (platform::split_path(table.papIdx[number - 1]->path()).name == name) return number;
  }
  table.fail(kChoosing, Err::developer_warning,
             format("requested order name '%s' not open;area %s has %d indices open", name.c_str(),
                    table.acAlias.c_str(), table.index_count));
  return std::nullopt;
}

std::optional<int> requested_order(DbfIdxState& table, Value which) {
  if (which.is_text()) return order_named(table, which.text());
  if (!which.is_numeric()) return std::nullopt;
  const int number = which.integer();
  if (number >= 0 && number <= table.index_count) return number;
  table.fail(kChoosing, Err::developer_warning,
             format("illegal order %d in area %s, only %d indices", number, table.acAlias.c_str(), table.index_count));
  return std::nullopt;
}

// setorder([nOrder | cName]): answers the path of the order that was controlling.
Value setorder(DbfIdxState& table, Args args) {
  if (table.index_count == 0) return task_failed(table, "");
  store_or_drop_change(table);
  store_held_keys(table);
  const OrderLink previous = controlling_order(table);
  if (args.has(0)) {
    const std::optional<int> number = requested_order(table, args[0]);
    if (!number) return task_failed(table, "");
    table.order = *number;
    _goto(table, table.recno);
  }
  const ReadLock lock(table, kChoosing);
  if (const OrderLink order = controlling_order(table); order && order->file.diIdxReadHd() && order->file.is_empty()) {
    table.bof = table.eof = true;
  }
  return previous ? previous->path() : "";
}

Value indexord(DbfIdxState& table, Args) { return table.order; }
Value indexcount(DbfIdxState& table, Args) { return table.index_count; }

}  // namespace

bool report_no_order(DbfIdxState& table, const char* operation) {
  return table.fail(operation, Err::index_not_open, format("no active indexes in area %s ", table.acAlias.c_str()));
}

void add_order_list(Class& c) {
  add_task<"setindex", setindex>(c);
  add_task<"setorder", setorder>(c);
  add_task<"indexord", indexord>(c);
  c.access("indexcount", on_table<indexcount>).access("indexext", answers(".idx"));
}

}  // namespace dv
