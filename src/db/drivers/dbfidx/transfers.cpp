// The messages that exchange records with other files.
#include "core/native/parcheck.h"
#include "db/drivers/ascirdd/text_layout.h"
#include "db/drivers/dbfidx/command_message.h"

namespace dv {
namespace {

// From the arguments after the file name, what follows it in the command's.
using Arrange = void (*)(const DbfIdxState& table, Args args, Values& values);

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
  return values;
}

Value run(const Transfer& transfer, Args args) {
  return hand_over(args[0], transfer.message, transfer.command,
                   [&](DbfIdxState& table) { return command_arguments(table, transfer, args); });
}

}  // namespace

void add_transfers(Class& c) {
  for (const Transfer& transfer : kTransfers) {
    c.method(transfer.message, [&transfer](Method& m) { return run(transfer, m.args); });
  }
}

}  // namespace dv
