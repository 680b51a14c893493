// The driver that shows a text file as a read-only table, one record a line:
//   ASCIRDDNEW(cFile, aStructure, [cDelimiter], [bFor], [bWhile], [nNext], [nRecord], [lNewArea])
// Whether it opened is told by `used` and NETERR().
#include "db/drivers/ascirdd/ascirdd.h"

#include "core/runtime.h"
#include "db/drivers/area/net_error.h"
#include "db/drivers/dataserver.h"

namespace dv {
namespace {

constexpr Ivar kState{"state"};
constexpr int kRecordNumberWidth = 7;

enum InitArgument { kFile = 1, kStructure, kDelimiter, kFor, kWhile, kNext, kRecord, kNewArea };

TextTable* state_of(Value driver) {
  const Value state = driver[kState];
  return state.type() == Type::pointer ? static_cast<TextTable*>(state->payload.pointer) : nullptr;
}

Value open(Value driver, const TextTable::Source& source) {
  // A BREAK out of a condition must not leave the file in a work area that nobody knows of.
  TextTable& table = TextTable::of(driver);
  table.close(driver);
  try {
    vgsSetNetErr(!table.open(driver, source));
  } catch (const Break&) {
    table.close(driver);
    throw;
  }
  return driver;
}

Value init(Method& m) {
  const Args& args = m.args;
  return open(m.self, {.file = args[kFile],
                       .structure = args[kStructure],
                       .delimiter = args[kDelimiter],
                       .scope = {args[kFor], args[kWhile], args[kNext], args[kRecord], {}},
                       .new_area = !args.has(kNewArea) || args[kNewArea].is_true()});
}

Value close(Args args) {
  TextTable::of(args[0]).close(args[0]);
  return true;
}

Value axit(Method& m) {
  send(m.self, "close");
  delete state_of(m.self);
  m.self[kState] = Value();
  return true;
}

// skip([n]): any count above 0 moves one record.
Value skip(Args args) {
  if (args.is_numeric(1) && args.number(1) <= 0) return vgs_zero;
  return TextTable::of(args[0]).advance() ? vgs_int_one : vgs_int_zero;
}

Value fieldget(Args args) {
  TextTable& table = TextTable::of(args[0]);
  if (args.is_text(1)) return table.field(table.field_position(args.text(1)));
  if (args.is_numeric(1)) return table.field(args.integer(1));
  vgs_rte(Err::illegal_type, "field name or number required");
  return {};
}

Value quickfieldget(Args args) { return TextTable::of(args[0]).field(args[1]->symbol); }

Value fieldpos(Args args) { return args.is_text(1) ? TextTable::of(args[0]).field_position(args.text(1)) : 0; }

Value recno(Args args) {
  const Value number = TextTable::of(args[0]).line_number();
  number->len = kRecordNumberWidth;
  return number;
}

Value eof(Args args) { return TextTable::of(args[0]).at_end(); }
Value used(Args args) { return TextTable::of(args[0]).is_open(); }

}  // namespace

TextTable& TextTable::of(Value driver) {
  if (!state_of(driver)) driver[kState] = make_pointer(new TextTable);
  return *state_of(driver);
}

DV_CLASS(ascirdd, ascirddnew) {
  c.parent(kDataServer)
      .variable(kState)
      .method("init", init)
      .method("close", close)
      .method("axit", axit)
      .method("skip", skip)
      .method("fieldget", fieldget)
      .method("quickfieldget", quickfieldget)
      .method("fieldpos", fieldpos)
      .access("driver", answers("ASCIRDD"))
      .access("shared", answers(false))
      .access("eof", eof)
      .access("recno", recno)
      .access("used", used);
}

Value open_text_table(const TextTable::Source& source) { return open(call("ascirddnew"), source); }

}  // namespace dv
