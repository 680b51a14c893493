// The indexes of the current table.
#include "core/frame/statement_hook.h"
#include "core/global_settings.h"
#include "core/native/parcheck.h"
#include "core/value/switches.h"
#include "db/builtins/current_table.h"
#include "db/drivers/area/net_error.h"
#include "db/drivers/dataserver.h"
#include "db/drivers/info_codes.h"

namespace dv {
namespace {

constexpr int kSettingOrderKeepsFound = 184;
constexpr int kSettingReportFailedIndex = 224;

constexpr int kOrderCreateArguments = 7;
constexpr int kCreateIndexArguments = 5;

Value create_order(Args args) {
  vgs_process_events_ms(0);
  return table_message_with(kRequired, false, "createorder", args.first(kOrderCreateArguments));
}

bool add_index(Value file, Value order, Value exclusive) {
  if (!file.is_text() || file.is_empty()) return false;
  const CurrentTable table(kOptional);
  if (table.is_missing()) return false;
  const bool opened = send(table, "setindex", file, order, exclusive.is_logical() ? exclusive : Value()).is_true();
  vgsSetNetErr(!opened);
  return opened;
}

// The files run up to a logical, which says whether they are opened exclusively. True when one failed.
bool add_indexes(Args list, bool failed) {
  int count = 0;
  while (count < list.count() && !list[count].is_logical()) ++count;
  const Value exclusive = list[count];
  for (const Value file : list.first(count)) {
    if (!file.is_text() || file.is_empty()) continue;
    if (add_index(file, exclusive.is_nil() ? Value() : file, exclusive)) continue;
    failed = true;
    if (vgsGlobSettingL(kSettingReportFailedIndex, false)) {
      vgs_rte(Err::cannot_open_file, format("cannot open index '%s'", file.string().c_str()));
    }
  }
  return failed;
}

}  // namespace

// ORDCREATE(cFile, [cOrder], [cKey], [bKey], [lUnique], ...): builds an index.
DV_BUILTIN(ordcreate) { return create_order(args); }

// DBCREATEINDEX(cFile, [cKey], [bKey], [lUnique]): the same, with the order named like its file.
DV_BUILTIN(dbcreateindex) {
  if (args.count() == 0 || args.count() > kCreateIndexArguments) return create_order({});
  DVvar* arguments[kCreateIndexArguments + 1] = {snapshot(args[0])};
  std::copy(args.begin(), args.end(), arguments + 1);
  return create_order({args.count() + 1, arguments});
}

// ORDLISTADD(cFile, [xOrder], [lExclusive]): opens one more index. Sets NETERR().
DV_BUILTIN(ordlistadd) { return add_index(args[0], args[1], args[2]); }

// DBSETINDEX([lResetNetErr], cFile, ..., [lExclusive]): opens more indexes. Sets NETERR().
DV_BUILTIN(dbsetindex) {
  if (args.count() == 0 || (args.count() == 1 && !args.has(0))) return true;
  if (!table_in_use()) {
    vgsSetNetErr(true);
    return false;
  }
  const bool has_switch = args[0].is_logical() && args.count() > 1;
  const Args list = args.from(has_switch ? 1 : 0);
  const bool resets = (!has_switch || args[0].is_true()) && list.is_text(0) && !list[0].is_empty();
  vgsSetNetErr(add_indexes(list, net_error && !resets));
  return !net_error;
}

// ORDLISTCLEAR(), DBCLEARINDEX(): closes the indexes.
DV_BUILTIN(ordlistclear) {
  const CurrentTable table(kOptional);
  if (!table.is_missing()) send(table, "clearindex");
  return !table.is_missing();
}
DV_ALIAS(dbclearindex, ordlistclear);

// ORDLISTREBUILD(), DBREINDEX(): builds the open indexes anew.
DV_BUILTIN(ordlistrebuild) {
  vgs_process_events_ms(0);
  return table_message(kRequired, false, "reindex");
}
DV_ALIAS(dbreindex, ordlistrebuild);

// ORDSETFOCUS([xOrder], [cFile]): chooses the controlling order, and answers the path of the one before.
DV_BUILTIN(ordsetfocus) {
  if (args.has(0) && vgs_parcheck(args, 0, "INFCEMV", kWrongRaises | kParReturn) != kParUse) return vgs_empty_str;
  const CurrentTable table(kOptional);
  if (table.is_missing()) return vgs_empty_str;
  const bool keep_found = vgsGlobSettingL(kSettingOrderKeepsFound, false) && get(table, "found").is_true();
  const Value previous =
      args.count() > 1 ? send(table, "setorder", args[0], args[1]) : send(table, "setorder", args[0]);
  if (keep_found) send(table, "info", Info::found, true);
  return previous;
}

// INDEXORD(): the number of the controlling order; 0 is the order of the records.
DV_BUILTIN(indexord) { return table_message(kOptional, vgs_int_zero, "indexord"); }

// INDEXCOUNT(): how many indexes are open.
DV_BUILTIN(indexcount) { return table_property(vgs_int_zero, "indexcount"); }

// INDEXKEY([nOrder]): the key expression.
DV_BUILTIN(indexkey) {
  if (is_given_but_no_number(args, 0)) return vgs_empty_str;
  return table_message_with(kOptional, vgs_empty_str, "indexkey", args.first(1));
}

// INDEXCHECK([nOrder]): whether an index is in step with its table; -1 when there is none.
DV_BUILTIN(indexcheck) {
  if (is_given_but_no_number(args, 0)) return vgs_int_minus_one;
  DVvar* arguments[] = {Value(OrderInfo::check_state), args[0]};
  const Value state = table_message_with(kOptional, {}, "orderinfo", {args.first(1).count() + 1, arguments});
  return state.is_nil() ? Value(vgs_int_minus_one) : state;
}

// INDEXEXT(): the extension of index files, by the current table's driver or else the default one.
DV_BUILTIN(indexext) {
  const CurrentTable table(kOptional);
  const Value driver = table.is_missing() ? vgsGetDefObject({}) : Value(table);
  return driver.is_object() ? get(driver, "indexext").text_or("") : "";
}

// INDEXNAMES(): the paths of the open indexes.
DV_BUILTIN(indexnames) {
  const Value paths = make_array();
  const int count = table_property(vgs_int_zero, "indexcount").integer_or(0);
  for (int order = 1; order <= count; ++order)
    paths.append(table_message(kOptional, {}, "orderinfo", OrderInfo::path, order));
  return paths;
}

// DBSEEK(xKey, [lSoft]): looks for a key in the controlling order.
DV_BUILTIN(dbseek) {
  const CurrentTable table(kRequired);
  if (table.is_missing()) return false;
  if (args.count() == 0) return send(table, "seek");
  const Value key = args[0];
  if (!key.is_text() && !key.is_numeric_or_logical() && !key.is_date() && !key.is_nil()) return false;
  // The key goes on as it came, uncopied: the seek copies what may change under it.
  const Reference passed_on = by_ref(Var(args[0]));
  if (args.count() == 1) return send(table, "seek", passed_on);
  return send(table, "seek", passed_on, args.logical_or(1, vgsFlagsSoftseek()));
}

}  // namespace dv
