// Every table has one error object, which each of its failures fills anew.
#include "db/drivers/dbfidx/dbfidx.h"

namespace dv {
namespace {

Value errinfo(DbfIdxState& table, Args) { return snapshot(table.pvLastErr); }

// error([oError], [cOperation]): hands an error object, by default the table's own, to the error block.
Value error(DbfIdxState& table, Args args) {
  const Value report = snapshot(args[0].is_object() ? args[0] : Value(table.pvLastErr));
  if (args.is_text(1)) put(report, "operation", args[1]);
  const Value handler = call("errorblock");
  if (handler.is_block()) {
    const NestedTasks nested(table);
    eval(handler, report);
  } else {
    call("_deferror", report);
  }
  return snapshot(table.self());
}

}  // namespace

void add_error_messages(Class& c) {
  c.access("errinfo", on_table<errinfo>);
  add_task<"errinfo", errinfo>(c);
  add_task<"error", error>(c);
}

}  // namespace dv
