// The fields of the current table. A field is given by its number or its name.
#include <algorithm>

#include "db/builtins/current_table.h"
#include "db/drivers/storable_types.h"
#include "db/drivers/structure_entry.h"

namespace dv {
namespace {

inline bool names_a_field(Value which) { return which.is_numeric() || which.is_text(); }

Value field_size(Args args, StructureItem item) {
  if (!names_a_field(args[0])) return vgs_int_zero;
  return table_message(kOptional, vgs_int_zero, "fieldinfo", item, args[0], args[1].is_logical() ? args[1] : Value());
}

// FIELDPUT's write by the layer in front of the driver's message, with its answer as the only temporary; null where
// the message must be sent.
DVvar* written_in_place(Value which, Value value) {
  const auto write = current_direct_call(&CommonDriverMembers::fieldput_in_place);
  const int mark = tmpvar_cnt;
  DVvar* stored = write ? write(which, value) : nullptr;
  return stored ? keep_call_answer(mark, stored) : nullptr;
}

constexpr Name kFieldput = "fieldput";

// FIELDPUT by the driver's message, in which blocks of the program may run, where the layer in front of it had no
// answer. The name of the message is a constant, so that nothing of this frame is left to stay on the stack under the
// message. Out of line, as get_field is: the built-in then saves fewer registers for a write in place, 9 instructions
// a call.
[[gnu::noinline]] Value put_field(Args args) {
  return table_message_direct_with<3>(kRequired, {}, &CommonDriverMembers::fieldput, kFieldput, args);
}

// FIELDGET's read by the driver's message, where the layer in front of it had no answer. Out of line, so that a read
// in place leaves the built-in no frame of its own.
[[gnu::noinline]] Value get_field(Args args) {
  return table_message_direct(kRequired, {}, &CommonDriverMembers::fieldget, "fieldget", args[0]);
}

}  // namespace

// FCOUNT(): how many fields there are.
DV_PURE_BUILTIN(fcount) { return table_property(vgs_int_zero, "fcount"); }

// DBSTRUCT(): {name, type, length, decimals} for each field.
DV_BUILTIN(dbstruct) { return table_message(kOptional, make_array(), "dbstruct"); }

// FIELDGET(xField): the value in the current record.
DV_PURE_BUILTIN(fieldget) {
  // The read in place answers nothing for a value that names no field, so only the general way needs to look at it.
  const auto read = current_direct_call(&CommonDriverMembers::fieldget_in_place);
  const int mark = tmpvar_cnt;
  if (DVvar* ready = read ? read(args[0]) : nullptr) return keep_call_answer(mark, ready);
  return names_a_field(args[0]) ? get_field(args) : Value();
}

// FIELDPUT(xField, xValue, [cOptions]): stores a value in the current record and answers it as stored, or NIL.
DV_BUILTIN(fieldput) {
  if (!names_a_field(args[0]) || !kTakenByFieldput.has(Value(args[1]).type())) return {};
  if (DVvar* stored = written_in_place(args[0], args[1])) return stored;
  return put_field(args);
}

// FIELDNAME(nField), FIELD(nField): the name, or "".
DV_PURE_BUILTIN(fieldname) {
  return args.is_numeric(0) ? table_message(kOptional, vgs_empty_str, "fieldname", args[0]) : Value(vgs_empty_str);
}
DV_PURE_ALIAS(field, fieldname);

// FIELDPOS(cName): the number, or 0.
DV_PURE_BUILTIN(fieldpos) {
  return args.is_text(0) ? table_message(kOptional, vgs_int_zero, "fieldpos", args[0]) : Value(vgs_int_zero);
}

// FIELDTYPE(xField): the type letter.
DV_PURE_BUILTIN(fieldtype) {
  if (!names_a_field(args[0])) return vgs_empty_str;
  return table_message(kOptional, vgs_empty_str, "fieldinfo", kFieldType, args[0]);
}

// FIELDLEN(xField, [lRaw]), FIELDDECI(xField, [lRaw]): raw, they are the two bytes of a character field's length.
DV_PURE_BUILTIN(fieldlen) { return field_size(args, kFieldLength); }
DV_PURE_BUILTIN(fielddeci) { return field_size(args, kFieldDecimals); }

// AFIELDS([aNames], [aTypes], [aLengths], [aDecimals]): fills the arrays as far as the shortest goes.
DV_BUILTIN(afields) {
  const CurrentTable table(kOptional);
  if (table.is_missing()) return vgs_int_zero;
  int count = get(table, "fcount").integer_or(0);
  for (const Value array : args.first(kFieldDecimals)) {
    if (array.is_array()) count = std::min(count, array.size());
  }
  for (const StructureItem item : {kFieldName, kFieldType, kFieldLength, kFieldDecimals}) {
    const Value array = args[item - 1];
    for (int i = 1; array.is_array() && i <= count; ++i) {
      const TemporaryScope temporaries;
      const Value fact = item == kFieldName ? send(table, "fieldname", i) : send(table, "fieldinfo", item, i);
      array[i] = fact;
    }
  }
  return count;
}

}  // namespace dv
