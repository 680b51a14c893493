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

// The number of field `number` from 1, or 0 where there is none such. A number below 1 wraps round past any count.
int numbered(const DbfIdxState& table, int number) {
  return static_cast<size_t>(number) - 1 < table.fields.size() ? number : 0;
}

// number_of for a field named otherwise than by a whole number, as record loops seldom name one. Out of line, so that
// a write of a field named by its number keeps no registers for the name.
[[gnu::noinline]] int number_named_otherwise(const DbfIdxState& table, Value field) {
  return field.is_text() ? field_position(table, field.text()) : numbered(table, field.integer_or(0));
}

// From 1; 0 when a number or a name is no field's, and for any other value.
inline int number_of(const DbfIdxState& table, Value field) {
  return is_integer(field.type()) ? numbered(table, field->payload.integer) : number_named_otherwise(table, field);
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
  const bool converts = reads_may_convert() && value.is_text() && vgsReadFieldRaw == 0 && !raw.logical_or(false);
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

// A read that is a task of its own passes self on, which stays held as the message's receiver would.
Value read_in_own_task(DVvar* field, Value raw) {
  const DriverLink receiver(field->area);
  DVvar* arguments[] = {receiver, field, raw};
  return field_task<"quickfieldget", quickfieldget>({std::size(arguments), arguments});
}

// The fast layers of the reads and writes of fields, which a built-in calls through direct.h, and the messages ask
// first: `<message>_in_place` does what the message would do, and answers what it would answer, where that runs
// nothing of the program's, reads no file and raises no error; else it answers null, having done nothing. The reads
// take one step in place, read_in_place, and the writes another, encode_field_quietly.

// How a read in place stands to the task of the message that it spares: it runs within another task, as a condition
// of DBEVAL or LOCATE reads fields, or it is all that its own task, which would be unseen, does.
enum class ReadTask { within_another, unseen };

// The answer of a read in place of field `index`: its variable, with the task ended as an unseen task ends.
template <ReadTask task>
DVvar* read_answer(DbfIdxState& table, size_t index) {
  if (task == ReadTask::unseen) end_unseen_task(table);
  return table.papFields[index];
}

// The decoding of read_in_place, for a field that is not decoded yet. Out of line and called last, so that a read of
// one that is decoded saves no registers.
template <ReadTask task>
[[gnu::noinline]] DVvar* decoded_in_place(DbfIdxState& table, size_t index) {
  if (!holds_current_record(table) && !reload_open_without_file(table)) return nullptr;
  // The N and C fields that record loops read the most are asked about first, as decode_field tells them apart.
  const FieldType type = table.fields[index].type;
  if (type != FieldType::numeric && type != FieldType::character && !decodes_quietly(type)) return nullptr;
  decode_field(table, index);
  return read_answer<task>(table, index);
}

// The step in place that every fast layer of a read takes: field `index` of an open table, read from the record that
// the buffer holds, or that comes from memory, by a decoding that reads no file and raises no error. It runs nothing
// that could close the table, so it needs nothing to hold it. Null, having read nothing, for any other read. For a
// caller that has found that reads do not convert (reads_may_convert). A field of the record that the buffer holds
// that is decoded already, or is a C field, whose variable points at its bytes and needs only its mark, calls nothing:
// every read of a record but the first is such.
template <ReadTask task>
DVvar* read_in_place(DbfIdxState& table, size_t index) {
  const bool at_once =
      holds_current_record(table) && (table.pucFldChg[index] || table.fields[index].type == FieldType::character);
  if (!at_once) return decoded_in_place<task>(table, index);
  table.pucFldChg[index] = true;
  return read_answer<task>(table, index);
}

// The layer in front of quickfieldget for a read within another task, as a condition reads a field by name: the field
// variable, read in place, or null.
DVvar* quickfieldget_in_place(DbfIdxState& table, DVvar* field) {
  const size_t index = index_of(field);
  if (!table.stat.open || table.iTaskDepth == 0 || reads_may_convert()) return nullptr;
  return is_own_field(table, field, index) ? read_in_place<ReadTask::within_another>(table, index) : nullptr;
}

// The message for the direct layer. Within another task a task keeps no bookkeeping and runs no block, so the read
// keeps only what holds the table, and never looks at self again. Built as one function with the reads that it calls
// in place, as the error block of a read that fails runs on the stack that it leaves.
[[gnu::flatten]] Value direct_quickfieldget(Value self, DVvar* field, Value raw) {
  DbfIdxState& table = plain_table_of(self);
  if (table.iTaskDepth == 0) return read_in_own_task(field, raw);
  if (DVvar* ready = quickfieldget_in_place(table, field)) return ready;
  const TableLink link(table);
  const Value result = read_field(table, field, raw);
  return unless_closed(table, result->is_field(), result);
}

// quickfieldput(field variable, xValue, [cOptions])
Value quickfieldput(DbfIdxState& table, Args args) {
  DVvar* field = args[0];
  return write_field(table, field, args[1], args[2]) && table.stat.open ? Value(field) : task_failed(table, {});
}

// The message for the direct layer.
Value direct_quickfieldput(Args args) { return field_task<"quickfieldput", quickfieldput>(args); }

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

// Whether a step in place may stand for the whole task of a message: the table is open, and the task would be unseen.
bool stands_for_task(const DbfIdxState& table) { return table.stat.open && task_is_unseen(table); }

// The layer in front of fieldget for a field named otherwise than by a whole number, as record loops seldom name one.
// Out of line, so that the layer keeps a leaf's frame.
[[gnu::noinline]] DVvar* fieldget_named_in_place(DbfIdxState& table, Value which) {
  const int number = number_named_otherwise(table, which);
  return number != 0 ? read_in_place<ReadTask::unseen>(table, number - 1) : nullptr;
}

// The layer in front of fieldget: the field, read in place, or null.
DVvar* fieldget_in_place(DbfIdxState& table, Value which) {
  if (!stands_for_task(table) || reads_may_convert()) return nullptr;
  if (!is_integer(which.type())) return fieldget_named_in_place(table, which);
  const int number = numbered(table, which->payload.integer);
  return number != 0 ? read_in_place<ReadTask::unseen>(table, number - 1) : nullptr;
}

// The message for the direct layer.
Value direct_fieldget(Args args) {
  if (DVvar* ready = fieldget_in_place(table_of(args[0]), args[1])) return ready;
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

// The layer in front of fieldput, for a field named by a number or a text and a value of a type that the field takes
// as it stands, written in place by encode_field_quietly: the answer, the field or NIL where the write came to
// nothing, or null. Not while anyone sees the records that the general way makes.
DVvar* fieldput_in_place(DbfIdxState& table, Value which, Value value) {
  if (!stands_for_task(table) || looks_on(Looking::records_made)) return nullptr;
  DVvar* const field = variable_of(table, which);
  const std::optional<bool> written = field ? encode_field_quietly(table, index_of(field), value) : std::nullopt;
  if (!written) return nullptr;
  end_unseen_task(table);
  return *written ? field : vgs_nil;
}

// A layer as the member of direct.h that a built-in calls, given self. One whose state is not found in place, as a
// driver's is not before it opens a table, declines. Built as one function with the layer, which then needs no frame
// of its own.
template <auto layer, class... A>
[[gnu::flatten]] DVvar* layer_for(Value self, A... arguments) {
  DbfIdxState* const table = plain_state_of(self);
  return table ? layer(*table, arguments...) : nullptr;
}

// The message for the direct layer.
Value direct_fieldput(Args args) {
  const bool takes = (args.is_numeric(1) || args.is_text(1)) && is_storable(args[2]);
  if (DVvar* stored = takes ? fieldput_in_place(table_of(args[0]), args[1], args[2]) : nullptr) return stored;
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
  common_driver_members.fieldget_in_place = layer_for<fieldget_in_place, Value>;
  common_driver_members.fieldput_in_place = layer_for<fieldput_in_place, Value, Value>;
  common_driver_members.quickfieldget_in_place = layer_for<quickfieldget_in_place, DVvar*>;
  common_driver_members.fieldget = direct_fieldget;
  common_driver_members.fieldput = direct_fieldput;
  common_driver_members.quickfieldget = direct_quickfieldget;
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
