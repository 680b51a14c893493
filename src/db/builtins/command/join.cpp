// JOIN: a record for each pair of records of two tables that meets a condition.
#include <vector>

#include "core/frame/statement_hook.h"
#include "core/startup/end_state.h"
#include "core/text/text.h"
#include "db/builtins/area/use.h"
#include "db/builtins/command/new_table.h"
#include "db/builtins/command/record_copy.h"
#include "db/builtins/current_table.h"
#include "db/drivers/area/selection.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/driver_error.h"
#include "db/drivers/native_block.h"

namespace dv {
namespace {

constexpr const char* kCommand = "JOIN";

struct SourceField {
  Value table;
  int position;
};

// Names that are no field of either table are left out. Without any names, all fields of the primary table are meant.
std::vector<SourceField> listed_fields(Value primary, Value secondary, Value names) {
  constexpr std::string_view kArrow = "->";
  std::vector<SourceField> fields;
  if (names.size() == 0) {
    for (int i = 1; i <= get(primary, "fcount").integer_or(0); ++i) fields.push_back({primary, i});
  }
  for (const Value entry : names.elements()) {
    std::string name(entry.text_or(""));
    Value table = primary;
    if (const size_t arrow = name.rfind(kArrow); arrow != name.npos) {
      const WorkArea* area = vgsFindArea(trimmed(name.substr(0, arrow)));
      if (area != vgsAreaOfObject(primary) && area != vgsAreaOfObject(secondary)) continue;
      if (area != vgsAreaOfObject(primary)) table = secondary;
      name.erase(0, arrow + kArrow.size());
    }
    if (const int position = send(table, "fieldpos", name).integer_or(0); position > 0)
      fields.push_back({table, position});
  }
  return fields;
}

Value structure_of(const std::vector<SourceField>& fields) {
  const Value structure = make_array();
  for (const SourceField& field : fields) structure.append(send(field.table, "dbstruct")[field.position]);
  return structure;
}

bool write_pairs(Value primary, Value secondary, const ScratchTable& target, const std::vector<SourceField>& fields,
                 Value condition) {
  std::vector<FieldCopy> copies;
  for (const SourceField& field : fields) {
    const int position = static_cast<int>(copies.size()) + 1;
    copies.push_back({{vgsAreaOfObject(field.table), field.position}, {target.area(), position}});
  }
  bool written = true;
  const Value write_pair = native_block([&] {
    written = written && send(target.driver(), "append").is_true() &&
              std::ranges::all_of(copies, [](const FieldCopy& copy) { return copy.to.write(copy.from.read()); });
    return written;
  });

  GatheredCommand gathered(target.driver());
  const AreaScope in_primary = AreaScope::of_driver(primary);
  send(primary, "gotop");
  for (Loop pass; written && !get(primary, "eof").is_true() && !end_waits(); call("dbskip", 1)) {
    pass.release_temporaries();
    if (!eval_in_scope(secondary, write_pair, {.for_condition = condition, .rest = false}).is_true()) written = false;
  }
  return gathered.finish() && written;
}

}  // namespace

// __DBJOIN(cAlias, cFile, [aFields], [bFor]): joins the current table with another into a new one.
DV_PROCEDURE(__dbjoin) {
  const Value alias = frame.param(0, Type::text), file = frame.param(1, Type::text);
  const Value names = frame.optional_param(2, Type::array), condition = frame.optional_param(3, Type::block);
  const CurrentTable primary(kOptional);
  const DriverLink secondary(vgsFindArea(trimmed(alias.text_or(""))));
  if (!table_in_use() || !secondary.is_object()) return command_failed(CommandError::no_table, kCommand);
  vgs_process_events();

  const std::vector<SourceField> fields = listed_fields(primary, secondary, names);
  const AreaScope back;
  if (!open_new_table(primary, file, structure_of(fields), kCommand, scratch_alias("__joi"))) return false;
  ScratchTable target;
  const bool written = write_pairs(primary, secondary, target, fields, condition.is_nil() ? Value() : condition);
  return target.close() && written;
}

}  // namespace dv
