// CREATE, CREATE FROM and COPY STRUCTURE.
//
// A structure-extended table describes another table, one field a record. The length of a character field is
// FIELD_LEN + 256 * FIELD_DEC.
#include "db/builtins/command/create.h"

#include <optional>

#include "core/frame/statement_hook.h"
#include "core/settings.h"
#include "core/startup/end_state.h"
#include "db/builtins/area/use.h"
#include "db/builtins/current_table.h"
#include "db/drivers/area/field_variable.h"
#include "db/drivers/area/selection.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/driver_error.h"
#include "db/drivers/info_codes.h"
#include "db/engine/lock/internal_lock.h"
#include "db/engine/table/record_store.h"

namespace dv {
namespace {

struct DescribingField {
  const char* name;
  const char* type;
  int length;
};

// In the order of a structure entry.
constexpr DescribingField kDescribingFields[] = {
    {"FIELD_NAME", "C", 10}, {"FIELD_TYPE", "C", 1}, {"FIELD_LEN", "N", 3}, {"FIELD_DEC", "N", 4}};

Value extended_structure() {
  const Value structure = make_array();
  for (const DescribingField& field : kDescribingFields) {
    structure.append(array_of(field.name, field.type, field.length, 0));
  }
  return structure;
}

// What the current table describes, from its current record on, or nothing when an ending signal waits. A shared table
// is read under one hold of its header lock, when that is free, rather than under one for each record, and then its
// records are read ahead.
Value described_structure() {
  const CurrentTable source(kOptional);
  DbfIdxState* table = find_table(source);
  std::optional<ReadLockIfFree> lock;
  std::optional<SteadyReading> steady;
  if (table) lock.emplace(*table, "CREATE FROM");
  if (table) steady.emplace(*table, static_cast<bool>(*lock));
  const Value structure = make_array();
  for (Loop pass; !table_property(true, "eof").is_true(); table_message(kOptional, {}, "skip", 1)) {
    pass.release_temporaries();
    if (end_waits()) return {};  // no table is made of a part of its description
    const Value entry = make_array();
    for (const DescribingField& field : kDescribingFields) {
      const Value fact = vgsGetFieldByName(field.name);
      if (fact.is_nil() || fact.is_error()) return {};
      entry.append(fact);
    }
    structure.append(entry);
  }
  return structure;
}

Value file_mode() { return table_message(kOptional, {}, "info", Info::file_mode); }

bool create_from(Value file, Value source, Value driver_name) {
  if (!use_command({.file = source, .alias = scratch_alias("__cre"), .shared = true})) {
    return command_failed(CommandError::cannot_open_source, "CREATE FROM", source.text_or(""));
  }
  const Value structure = described_structure();
  const Value mode = file_mode();
  table_message(kOptional, false, "close");
  return structure.is_array() && create_table(file, structure, driver_name, mode);
}

}  // namespace

std::string_view without_alias(std::string_view field_name) {
  constexpr std::string_view kArrow = "->";
  const size_t arrow = field_name.rfind(kArrow);
  return arrow == std::string_view::npos ? field_name : field_name.substr(arrow + kArrow.size());
}

bool copy_structure(Value file, Value field_names, Value driver_name) {
  constexpr const char* kCommand = "COPY STRUCT";
  if (!table_in_use()) return command_failed(CommandError::no_table, kCommand);
  if (file.is_nil()) return command_failed(CommandError::file_name_expected, kCommand);
  vgs_process_events();
  const Value whole = table_message(kOptional, {}, "dbstruct");
  const Value structure = field_names.size() == 0 ? whole : make_array();
  for (Var name : field_names.elements()) {
    if (name.is_text()) name = without_alias(name.text());
    const int position = table_message(kOptional, {}, "fieldpos", name).integer_or(0);
    if (position == 0) return command_failed(CommandError::empty_field_list, kCommand);
    structure.append(whole[position]);
  }
  return create_table(file, structure, driver_name, file_mode());
}

// __DBCREATE(cFile, [cFrom], [cDriver], [lNew], [cAlias]): creates the table that a structure-extended one describes,
// or else an empty structure-extended one, and opens it.
DV_PROCEDURE(__dbcreate) {
  // Copies, since any of them may be a field of the table that gives way.
  const Value file = snapshot(frame.args[0]), source = snapshot(frame.args[1]), alias = snapshot(frame.args[4]);
  if (file.is_nil()) return command_failed(CommandError::file_name_expected, "CREATE FROM");
  if (frame.args.logical_or(3, false)) select_free_area();
  const Value driver_name = frame.args.has(2) ? snapshot(frame.args[2]) : table_property({}, "driver");

  // Padded names and fixed sizes are usual in such descriptions, and no cause for a developer's warnings.
  const ScopedValue threshold(report_threshold, RP_NORMAL);
  const bool created = source.is_empty() ? create_table(file, extended_structure(), driver_name)
                                         : create_from(file, source, driver_name);
  return created && use_command({.driver = driver_name, .file = file, .alias = alias});
}

// __DBCOPYSTRUCT(cFile, [aFields], [cDriver]): creates an empty table with fields of the current one.
DV_PROCEDURE(__dbcopystruct) { return copy_structure(frame.args[0], frame.args[1], frame.args[2]); }

}  // namespace dv
