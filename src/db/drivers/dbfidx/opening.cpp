// Opening a table and giving it a work area.
#include "core/file/names.h"
#include "core/settings.h"
#include "core/startup/signals.h"
#include "db/drivers/area/alias.h"
#include "db/drivers/area/field_variable.h"
#include "db/drivers/area/net_error.h"
#include "db/drivers/area/selection.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/operations.h"
#include "db/engine/table/open.h"
#include "db/engine/table/records.h"

namespace dv {
namespace {

enum InitArgument { kFile, kShared, kReadOnly, kNewArea = 5 };

void announce_fields(DbfIdxState& table) {
  const size_t count = table.fields.size();
  table.papFields.assign(count, nullptr);
  table.pucFldChg.assign(count, false);
  table.field_texts.assign(count, {});
  for (size_t i = 0; i < table.fields.size(); ++i) {
    const DbfFieldDescriptor field = table.fields[i];
    if (table.stat.foreign && !is_reachable_in_foreign_table(field.type)) continue;
    DVvar* variable = vgsAnnounceField(field.name(), static_cast<int>(i + 1), letter(field.type), field.length_byte,
                                       field.decimals_byte, table.pucRec.data() + field.offset);
    if (table.stat.open) table.papFields[i] = variable;
  }
  vgsAnnounceRecordBlanks({table.pucRec.data(), table.pucRec.size(), &table.rec_blanks_from});
}

bool enter_work_area(DbfIdxState& table) {
  if (vgsAnnounceAlias(table.self(), table.acFileName, table.acAlias) == Announced::failed) return false;
  table.pxArea = vgsAreaOfObject(table.self());
  table.recno = 1;
  table.bof = table.eof = table.lastrec == 0;
  if (table.eof) diGoPhantom(table);
  announce_fields(table);
  return table.stat.open;
}

bool open_table(DbfIdxState& table, Args args) {
  if (!args.is_text(kFile)) return table.fail("Init()", Err::illegal_type, "open database file name");
  const OpenOptions options{.exclusive = !args.logical_or(kShared, !flags.exclusive),
                            .read_only = args.logical_or(kReadOnly, false)};
  if (!open_table_files(table, vgs_defext(args.text(kFile), table.pcDbfExt), options)) return false;
  if (enter_work_area(table)) return true;
  close_table(table);
  return false;
}

// init([cFile], [lShared], [lReadOnly], NIL, NIL, [lNewArea]): without a file, only the object is made.
Value init(DbfIdxState& table, Args args) {
  const BreakHeld break_held;
  close_table(table);
  if (table.pvLastErr.is_nil()) table.pvLastErr = call("errornew");
  if (!args.has(kNewArea) || args.logical_or(kNewArea, true)) select_free_area();
  if (args.has(kFile)) vgsSetNetErr(!open_table(table, args));
  return snapshot(table.self());
}

}  // namespace

void add_opening(Class& c) { c.method("init", on_table<init>); }

}  // namespace dv
