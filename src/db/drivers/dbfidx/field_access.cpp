// The messages that read, write and describe fields.
#include <algorithm>
#include <array>

#include "core/language/code_page.h"
#include "core/memory/allocator.h"
#include "core/native/parcheck.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "db/drivers/area/field_variable.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/direct.h"
#include "db/drivers/dbfidx/field_codec.h"
#include "db/drivers/dbfidx/operations.h"
#include "db/drivers/storable_types.h"
#include "db/drivers/structure_entry.h"
#include "db/engine/table/records.h"

namespace dv {
namespace {

// A closed table has none.
bool is_own_field(const DbfIdxState& table, const DVvar* field, size_t index) {
  return index < table.papFields.size() && table.papFields[index] == field;
}

size_t index_of(const DVvar* field) { return static_cast<size_t>(field->symbol) - 1; }

// From 1; 0 when a number or a name is no field's, and for any other value. A whole number, as programs mostly name a
// field by, is looked at first.
int number_of(const DbfIdxState& table, Value field) {
  // A number below 1 wraps round past any count.
  const auto numbered = [&](int number) { return static_cast<size_t>(number) - 1 < table.fields.size() ? number : 0; };
  if (is_integer(field.type())) return numbered(field->payload.integer);
  if (field.is_text()) return field_position(table, field.text());
  return numbered(field.integer_or(0));
}

DVvar* variable_of(const DbfIdxState& table, Value field) {
  const int number = number_of(table, field);
  return number != 0 ? table.papFields[number - 1] : nullptr;
}

// The copy stands for the field, so assigning to it writes the field. Only the latest copy does. Out of line, so that
// a read that converts nothing needs no room for the text on the stack.
[[gnu::noinline]] Value converted_copy(DVvar* field) {
  std::string text(field->text());
  vgsCodePageConvert(text, kPc8ToIso);
  DVvar* copy = cre_tmptext(text);
  copy->VAR_STYPE = Mode::field_alias;
  if (field->field_link) field->field_link->field_link = nullptr;
  copy->field_link = field;
  return field->field_link = copy;
}

Value read_field(DbfIdxState& table, DVvar* field, Value raw) {
  const Value value = diSelfFieldGet(table, field);
  const bool converts = flags.dbread_iso && value.is_text() && vgsReadFieldRaw == 0 && !raw.logical_or(false);
  return converts ? converted_copy(value) : value;
}

bool write_field(DbfIdxState& table, DVvar* field, Value value, Value options) {
  const size_t index = index_of(field);
  const WriteAccess access = diCheckReplace(table);
  if (access == WriteAccess::refused) return false;
  AutomaticLock lock(table, access == WriteAccess::auto_locked);
  get_rec(table);
  const bool written = is_own_field(table, field, index) && encode_field(table, index, value, options);
  return lock.release() && written;
}

// These tasks answer a field variable, which BLOCKDONE can still take away by closing the table.
Value unless_closed(const DbfIdxState& table, bool is_variable, Value result) {
  return is_variable && !table.stat.open ? Value() : result;
}

template <MessageName name, TableMember body>
Value field_task(Args args) {
  DbfIdxState& table = table_of(args[0]);
  Task task(table, name.text);
  const Value result = body(table, args.from(1));
  const bool is_variable = result->is_field();
  task.end();
  return unless_closed(table, is_variable, result);
}

// quickfieldget(field variable, [lRaw])
Value quickfieldget(DbfIdxState& table, Args args) { return read_field(table, args[0], args[1]); }

// A read that is a task of its own passes self on, which stays held as the message's receiver would. Out of line, so
// that the read within another task keeps a short entry.
[[gnu::noinline]] Value read_in_own_task(DVvar* field, Value raw) {
  const DriverLink receiver(field->area);
  DVvar* arguments[] = {receiver, field, raw};
  return field_task<"quickfieldget", quickfieldget>({std::size(arguments), arguments});
}

// Whether field `index` of the record that the buffer holds decodes in place, which it then does. The N and C fields
// that record loops mostly read are asked about first, as decode_field tells them apart at once.
[[gnu::always_inline]] inline bool decoded_in_place(DbfIdxState& table, size_t index) {
  const FieldType type = table.fields[index].type;
  if (type != FieldType::numeric && type != FieldType::character && !decodes_quietly(type)) return false;
  decode_field(table, index);
  return true;
}

// Whether field `index` of an open table can be read as field_in_place reads, which it then is, for a caller that
// has found that fields are not converted as they are read.
bool reads_unconverted(DbfIdxState& table, size_t index) {
  if (!holds_current_record(table)) return reload_open_without_file(table) && decoded_in_place(table, index);
  return table.pucFldChg[index] || decoded_in_place(table, index);
}

// The fast layer of reads_unconverted for a record that the buffer holds already: a field that is decoded, or a C
// field, whose variable points at its bytes and needs only its mark. It calls nothing, so that the reads that it
// answers, as all but the first of each record that a condition reads are, need no room on the stack.
bool reads_at_once(DbfIdxState& table, size_t index) {
  if (!holds_current_record(table)) return false;
  if (table.pucFldChg[index]) return true;
  if (table.fields[index].type != FieldType::character) return false;
  decode_field(table, index);
  return true;
}

// reads_unconverted for field_in_place, out of line.
[[gnu::noinline]] DVvar* field_read_in_place(DbfIdxState& table, DVvar* field, size_t index) {
  return reads_unconverted(table, index) ? field : nullptr;
}

// The read of a field of a record that the buffer holds, or that comes from memory, which is decoded already or
// decodes in place, as the fields that record loops and conditions read mostly are: it runs nothing that could close
// the table, so it needs nothing to hold it. Null for any other read, and while fields are converted as they are read.
DVvar* field_in_place(DbfIdxState& table, DVvar* field) {
  const size_t index = index_of(field);
  if (!table.stat.open || !is_own_field(table, field, index) || flags.dbread_iso) return nullptr;
  return reads_at_once(table, index) ? field : field_read_in_place(table, field, index);
}

// The read in place of direct_quickfieldget.
DVvar* read_within_task(DbfIdxState& table, DVvar* field) {
  return table.iTaskDepth != 0 ? field_in_place(table, field) : nullptr;
}
// The same for a state that find_table_state finds. Out of line, so that the read of a state found in place calls
// nothing and keeps nothing on the stack.
[[gnu::noinline]] DVvar* read_within_task_of_found(Value self, DVvar* field) {
  return read_within_task(find_table_state(self), field);
}
// The same for the area's layer to ask first: a leaf but for the decoding, so that a read by name that it answers
// pays for no frame of the message's.
[[gnu::flatten]] DVvar* quickfieldget_within_task(Value self, DVvar* field) {
  DbfIdxState* const table = plain_state_of(self);
  return table ? read_within_task(*table, field) : read_within_task_of_found(self, field);
}

// The message for the direct layer. Within another task, as a condition of DBEVAL or LOCATE runs, a task keeps no
// bookkeeping and runs no block, so the read keeps only what holds the table, and never looks at self again. It is
// built as one function, with the usual read in place, since it runs for every field that a condition reads; the
// rare paths stay out of line so that its frame stays small.
[[gnu::flatten]] Value direct_quickfieldget(Value self, DVvar* field, Value raw) {
  DbfIdxState& table = plain_table_of(self);
  if (table.iTaskDepth == 0) return read_in_own_task(field, raw);
  if (DVvar* ready = field_in_place(table, field)) return ready;
  const TableLink link(table);
  const Value result = read_field(table, field, raw);
  return unless_closed(table, result->is_field(), result);
}

// quickfieldput(field variable, xValue, [cOptions])
Value quickfieldput(DbfIdxState& table, Args args) {
  DVvar* field = args[0];
  return write_field(table, field, args[1], args[2]) && table.stat.open ? Value(field) : task_failed(table, {});
}

// The message for the direct layer, built as one function with what it calls in this file in place, since it runs for
// every field that a program assigns to or a command copies into.
[[gnu::flatten]] Value direct_quickfieldput(Args args) { return field_task<"quickfieldput", quickfieldput>(args); }

bool is_storable(Value value) { return kStorable.has(value.type()); }

// Argument 0 of the message is self, which the errors count. Inline, so that the check of a value that passes, as
// FIELDPUT's nearly always does, is a short loop over the letters.
inline bool has_argument(Args args, int index, std::string_view types) {
  DVvar* with_self[] = {vgs_nil, args[0], args[1]};
  return vgs_parcheck(Args(std::size(with_self), with_self).first(args.count() + 1), index + 1, types,
                      kMissingRaises | kWrongRaises | kParReturn) == kParUse;
}

bool names_field(Args args) { return args.is_numeric(0) || args.is_text(0) || has_argument(args, 0, "INFCEMV"); }

// fieldget(nField | cField, [lRaw])
Value fieldget(DbfIdxState& table, Args args) {
  DVvar* field = names_field(args) ? variable_of(table, args[0]) : nullptr;
  return field ? read_field(table, field, args[1]) : task_failed(table, {});
}

// The end of an unseen task that has read field `index` in place: the task leaves nothing behind but the field.
DVvar* read_unseen_field(DbfIdxState& table, size_t index) {
  end_unseen_task(table);
  return table.papFields[index];
}

// The read of field `index` of an open table while its task is unseen and fields are not converted as they are read,
// in place or not at all. Out of line, so that field_read_unseen calls nothing for the reads that reads_at_once
// answers.
[[gnu::noinline, gnu::flatten]] DVvar* read_unseen_unconverted(DbfIdxState& table, size_t index) {
  return reads_unconverted(table, index) ? read_unseen_field(table, index) : nullptr;
}

// The same for a field named otherwise than by a whole number, as record loops seldom name one.
[[gnu::noinline]] DVvar* read_unseen_named_otherwise(DbfIdxState& table, Value which) {
  const int number = number_of(table, which);
  return number == 0 ? nullptr : read_unseen_unconverted(table, number - 1);
}

// The fast layer of fieldget: a read in place while its task is unseen is all that the task does. The second read of a
// record, which reads_at_once answers, calls nothing, and needs no registers saved; any other goes on out of line.
DVvar* field_read_unseen(DbfIdxState& table, Value which) {
  if (!table.stat.open || !task_is_unseen(table) || flags.dbread_iso) return nullptr;
  if (!is_integer(which.type())) return read_unseen_named_otherwise(table, which);
  const int number = number_of(table, which);
  if (number == 0) return nullptr;
  return reads_at_once(table, number - 1) ? read_unseen_field(table, number - 1)
                                          : read_unseen_unconverted(table, number - 1);
}
// The same for a state that find_table_state finds. Out of line, so that the read of a state found in place calls
// nothing.
[[gnu::noinline]] DVvar* read_unseen_of_found(Value self, Value which) {
  return field_read_unseen(find_table_state(self), which);
}

// The same for a driver of the class itself, which a built-in asks before the message. Built as one function with the
// fast layer in place, since it runs for every field that a program reads by its number.
[[gnu::flatten]] DVvar* read_unseen(Value self, Value which) {
  DbfIdxState* const table = plain_state_of(self);
  return table ? field_read_unseen(*table, which) : read_unseen_of_found(self, which);
}

// The message for the direct layer.
[[gnu::flatten]] Value direct_fieldget(Args args) {
  if (DVvar* ready = field_read_unseen(table_of(args[0]), args[1])) return ready;
  return field_task<"fieldget", fieldget>(args);
}

// fieldput(nField | cField, xValue, [cOptions])
Value fieldput(DbfIdxState& table, Args args) {
  if (!names_field(args)) return task_failed(table);
  DVvar* field = variable_of(table, args[0]);
  if (!field) return task_failed(table, {});
  if (!has_argument(args, 1, kStorableTypes)) return task_failed(table);
  DVvar* arguments[] = {field, args[1], args[2]};
  return quickfieldput(table, {std::size(arguments), arguments});
}

// The fast layer of fieldput: a value of a type that it takes, written in place by encode_field_quietly while its
// task is unseen, is all that the task does, which then answers the field, or NIL where the write came to nothing.
// Nothing for any other write, which goes the usual way, and while the allocation log looks on.
std::optional<Value> field_write_unseen(DbfIdxState& table, Args args) {
  if (!table.stat.open || !(args.is_numeric(0) || args.is_text(0)) || !task_is_unseen(table)) return {};
  // What write_field would find: diCheckReplace grants the write, and begin_change has nothing to read.
  if (looks_on(Looking::records_made) || !is_storable(args[1]) || !grants_change_quietly(table) ||
      !holds_record_for_change(table))
    return {};
  DVvar* field = variable_of(table, args[0]);
  const std::optional<bool> written = field ? encode_field_quietly(table, index_of(field), args[1]) : std::nullopt;
  if (!written) return {};
  end_unseen_task(table);
  return *written ? Value(field) : Value();
}

// The same for a driver of the class itself, which a built-in asks before the message. Built as one function with what
// it calls in this file in place, since it runs for every field that a program writes.
[[gnu::flatten]] DVvar* write_unseen(Value self, Value which, Value value) {
  DVvar* arguments[] = {which, value};
  const std::optional<Value> stored = field_write_unseen(plain_table_of(self), {std::size(arguments), arguments});
  return stored ? stored->record() : nullptr;
}

// The message for the direct layer.
[[gnu::flatten]] Value direct_fieldput(Args args) {
  if (const std::optional<Value> stored = field_write_unseen(table_of(args[0]), args.from(1))) return *stored;
  return field_task<"fieldput", fieldput>(args);
}

// `oDb:name` and `oDb:name := value`, for a name that is no member.
template <TableMember access>
Value by_field_name(DbfIdxState& table, Args args) {
  if (variable_of(table, args[0])) return access(table, args);
  table.fail(
      access == fieldget ? "FieldGet()" : "FieldPut()", Err::field_not_found,
      format("database %s has no field named %s", table.acFileName.c_str(), std::string(args.text_or(0, "")).c_str()));
  return task_failed(table, {});
}

// fieldinfo(nItem, nField | cField, [lRaw]): with lRaw, the length and decimals of a C field are its two bytes.
Value fieldinfo(DbfIdxState& table, Args args) {
  if (!table.stat.open || !(args.is_numeric(1) || args.is_text(1))) return {};
  const int number = number_of(table, args[1]);
  const DbfFieldDescriptor field = number > 0 ? table.fields[number - 1] : DbfFieldDescriptor();
  const bool raw = args.logical_or(2, false);
  switch (args.integer_or(0, 0)) {
    case kFieldName: return field.name();
    case kFieldType: return std::string(number > 0 ? 1 : 0, letter(field.type));
    case kFieldLength: return raw ? field.length_byte : field.width();
    case kFieldDecimals: return raw ? field.decimals_byte : field.decimals();
    default: return {};
  }
}

Value fieldname(DbfIdxState& table, Args args) {
  const int number = args.is_numeric(0) ? number_of(table, args[0]) : 0;
  return number > 0 ? Value(table.fields[number - 1].name()) : task_failed(table, "");
}

Value fieldpos(DbfIdxState& table, Args args) {
  const int number = args.is_text(0) ? number_of(table, args[0]) : 0;
  return number > 0 ? Value(number) : task_failed(table, 0);
}

}  // namespace

Value diSelfFieldGet(DbfIdxState& table, DVvar* field) {
  const size_t index = index_of(field);
  get_rec(table);
  if (!is_own_field(table, field, index)) return {};
  if (!table.pucFldChg[index]) decode_field(table, index);
  return table.stat.open ? field : vgs_nil;
}

int field_position(const DbfIdxState& table, std::string_view name) {
  const auto named = [wanted = trimmed(name)](const auto& field) { return equal_ignoring_case(field.name(), wanted); };
  const auto found = std::ranges::find_if(table.fields, named);
  return found == table.fields.end() ? 0 : static_cast<int>(found - table.fields.begin()) + 1;
}

void add_field_access(Class& c) {
  common_driver_members.fieldget = direct_fieldget;
  common_driver_members.field_in_place = read_unseen;
  common_driver_members.fieldput = direct_fieldput;
  common_driver_members.field_write_in_place = write_unseen;
  common_driver_members.quickfieldget = direct_quickfieldget;
  common_driver_members.quickfieldget_in_place = quickfieldget_within_task;
  common_driver_members.quickfieldput = direct_quickfieldput;
  c.method("quickfieldget", field_task<"quickfieldget", quickfieldget>)
      .method("quickfieldput", common_driver_members.quickfieldput)
      .method("fieldget", common_driver_members.fieldget)
      .method("fieldput", common_driver_members.fieldput)
      .method("noivarget", field_task<"noivarget", by_field_name<fieldget>>)
      .method("noivarput", field_task<"noivarput", by_field_name<fieldput>>);
  add_task<"fieldinfo", fieldinfo>(c);
  add_task<"fieldname", fieldname>(c);
  add_task<"fieldpos", fieldpos>(c);
}

}  // namespace dv
