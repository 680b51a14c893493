// Moving in the current table, and its state.
#include "core/frame/statement_hook.h"
#include "db/builtins/current_table.h"
#include "db/drivers/info_codes.h"
#include "db/drivers/relation_use.h"

namespace dv {
namespace {

bool has_one_to_many_relation(Value driver) {
  if (relations_ever_set == 0 || send(driver, "info", Info::relation_count).integer_or(0) <= 0) return false;
  vgs_process_events_ms(0);
  return call("dbrelmulti").logical_or(false);
}

// The usual skip moves in a related table too, so the fast one is asked only while no relation was ever set. The count
// is missing, which is one, or a number, as skip takes it: DBSKIP has answered a count of another type already. It is
// read first, so that the built-in keeps nothing but its arguments across the step.
DVvar* step_at_once(Args args) {
  const int count = args.count() == 0 ? 1 : args.integer(0);
  const auto step =
      relations_ever_set == 0 ? current_direct_call(&CommonDriverMembers::step_at_once) : DirectCall<StepAtOnce>();
  return step ? step(count) : nullptr;
}

// DBSKIP's move by the driver's message, or through the related tables. Out of line, so that a step at once leaves the
// built-in no frame of its own.
[[gnu::noinline]] Value skip_by_message(Args args) {
  const CurrentTable table(kRequired);
  if (table.is_missing()) return false;
  if (has_one_to_many_relation(table)) return call_with("dbskiprelation", args);
  return send_direct(table, &CommonDriverMembers::skip, "skip", args[0]);
}

// EOF's read of the property, where the driver's flag cannot be read at once. Out of line, as skip_by_message is.
[[gnu::noinline]] Value end_by_property() { return table_property(true, "eof"); }

}  // namespace

// DBGOTOP(): moves to the first visible record.
DV_BUILTIN(dbgotop) {
  vgs_process_events_ms(0);
  return table_message(kRequired, false, "gotop");
}

// DBGOBOTTOM(): moves to the last visible record.
DV_BUILTIN(dbgobottom) {
  vgs_process_events_ms(0);
  return table_message(kRequired, false, "gobottom");
}

// DBGOTO(nRecord): moves to a record by its number; .T. also when there is no such record.
DV_BUILTIN(dbgoto) {
  if (!args.is_numeric(0)) return false;
  const CurrentTable table(kRequired);
  if (table.is_missing()) return false;
  send(table, "goto", args[0]);
  return true;
}

// DBSKIP([nCount]): moves forward or back, and answers how far.
DV_BUILTIN(dbskip) {
  if (is_given_but_no_number(args, 0)) return false;
  if (DVvar* moved = step_at_once(args)) return moved;
  return skip_by_message(args);
}

// EOF(), BOF(): whether the last move ran past the end, or the start.
DV_PURE_BUILTIN(eof) {
  // The read of the flag makes no record, so it stands in front of the ACCESS while the allocation log looks on too.
  const auto at_end = current_area ? direct_call(*current_area, &CommonDriverMembers::at_end) : DirectCall<FlagRead>();
  return at_end ? Value(at_end()) : end_by_property();
}
DV_PURE_BUILTIN(bof) { return table_property(true, "bof"); }

// RECNO(): the number of the current record.
DV_PURE_BUILTIN(recno) { return table_property(vgs_int_zero, "recno"); }

// LASTREC(), RECCOUNT(): how many records there are.
DV_PURE_BUILTIN(lastrec) { return table_property(vgs_int_zero, "lastrec"); }
DV_PURE_ALIAS(reccount, lastrec);

// RECSIZE(), HEADER(): the bytes of a record, and those before the first.
DV_BUILTIN(recsize) { return table_property(vgs_int_zero, "recsize"); }
DV_BUILTIN(header) { return table_property(vgs_int_zero, "header"); }

// DELETED(): whether the current record is marked as deleted.
DV_PURE_BUILTIN(deleted) { return table_property(false, "deleted"); }

// FOUND([lFound]): whether the last search succeeded; sets it.
DV_BUILTIN(found) {
  if (args[0].is_logical()) return table_message(kOptional, false, "info", Info::found, args[0]);
  return table_property(false, "found");
}

// DBFILTER(): the text of the filter.
DV_BUILTIN(dbfilter) { return table_property(vgs_empty_str, "filter"); }

}  // namespace dv
