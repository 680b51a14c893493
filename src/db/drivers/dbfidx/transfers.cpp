// The messages that exchange records with other files. Each arranges its arguments, as a task, and then hands over to
// a command, which works on the current area.
#include <vector>

#include "core/native/parcheck.h"
#include "db/drivers/area/selection.h"
#include "db/drivers/ascirdd/text_layout.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/walk.h"

namespace dv {
namespace {

using Values = std::vector<DVvar*>;

// From the arguments after the file name, what follows it in the command's.
using Arrange = void (*)(const DbfIdxState& table, Args args, Values& values);

constexpr int kScopeArguments = 3;

void add_scope(const DbfIdxState& table, Args args, Values& values) {
  const CommandScope scope = diScopeParam(table, args.first(kScopeArguments));
  values.insert(values.end(), {scope.for_condition, scope.while_condition, scope.next, scope.record, scope.rest});
}

// aFields, xFor, xWhile, xRange
void fields_and_scope(const DbfIdxState& table, Args args, Values& values) {
  values.push_back(args[0].is_array() ? args[0] : make_array());
  add_scope(table, args.from(1), values);
}

// The same, then cDriver.
void with_driver(const DbfIdxState& table, Args args, Values& values) {
  fields_and_scope(table, args, values);
  values.push_back(args[1 + kScopeArguments]);
}

// cDelimiter, then the same.
void with_delimiter(const DbfIdxState& table, Args args, Values& values) {
  values.push_back(args.is_text(0) ? args[0] : Value(std::string(1, table.cDelim)));
  fields_and_scope(table, args.from(1), values);
}

void as_sdf(const DbfIdxState& table, Args args, Values& values) {
  values.push_back(Value(kSdfDelimiter));
  fields_and_scope(table, args, values);
}

// aFields, cDriver
void structure_only(const DbfIdxState&, Args args, Values& values) { values.insert(values.end(), {args[0], args[1]}); }

struct Transfer {
  const char* message;
  Name command;
  Arrange arrange;
  bool takes_driver = false;  // before the file name
};

constexpr Transfer kTransfers[] = {
    {"appenddb", "__dbapp", with_driver},
    {"appenddelimited", "__dbappgen", with_delimiter, true},
    {"appendsdf", "__dbappgen", as_sdf, true},
    {"copydb", "__dbcopy", with_driver},
    {"copydelimited", "__dbcopyde", with_delimiter},
    {"copysdf", "__dbcopysd", fields_and_scope},
    {"copystructure", "__dbcopyst", structure_only},
};

// Empty when there is nothing to be done.
Values command_arguments(DbfIdxState& table, const Transfer& transfer, Args args) {
  if (vgs_parcheck(args, 1, "CEMV", kMissingRaises | kWrongReturns) == kParReturn) return {};
  Values values;
  if (transfer.takes_driver) values.push_back(snapshot(args[0]));
  values.push_back(args[1]);
  transfer.arrange(table, args.from(2), values);
  // A condition that did not compile must not pass for none.
  const bool refused = std::any_of(values.begin(), values.end(), [](Value value) { return value.is_error(); });
  return refused ? Values() : values;
}

Value run(const Transfer& transfer, Args args) {
  DbfIdxState& table = table_of(args[0]);
  const TableLink link(table);
  Values values = run_task(table, transfer.message, [&] { return command_arguments(table, transfer, args); });
  if (values.empty()) return false;
  const AreaScope here(table.pxArea);
  // A closed table has no area; in an empty one the command says so, and leaves other tables alone.
  if (!table.pxArea) select_free_area();
  return call_with(transfer.command, {static_cast<int>(values.size()), values.data()});
}

}  // namespace

void add_transfers(Class& c) {
  for (const Transfer& transfer : kTransfers) {
    c.method(transfer.message, [&transfer](Method& m) { return run(transfer, m.args); });
  }
}

}  // namespace dv
