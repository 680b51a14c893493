// TOTAL: one record for each run of records with the same key.
#include <vector>

#include "core/startup/signals.h"
#include "core/text/text.h"
#include "db/builtins/area/use.h"
#include "db/builtins/command/create.h"
#include "db/builtins/command/new_table.h"
#include "db/builtins/command/record_copy.h"
#include "db/builtins/current_table.h"
#include "db/drivers/area/selection.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/driver_error.h"
#include "db/drivers/structure_entry.h"

namespace dv {
namespace {

constexpr const char* kCommand = "TOTAL";

// The records of the target, which has the source's structure.
class Groups {
 public:
  Groups(Value source, const ScratchTable& target, Value structure, Value summed_names) : target_(target.driver()) {
    const auto pair = [&](int field) { return FieldCopy{{vgsAreaOfObject(source), field}, {target.area(), field}}; };
    for (int field = 1; field <= structure.size(); ++field) {
      if (structure[field][kFieldType].text() != "M") copied_.push_back(pair(field));
    }
    for (const Value name : summed_names.elements()) {
      const int field = send(source, "fieldpos", without_alias(name.text_or(""))).integer_or(0);
      field > 0 ? summed_.push_back(pair(field)) : void(vgs_rte(Err::undefined_variable, name.text_or("")));
    }
  }

  // Takes in the source's current record. False when it cannot be written.
  bool add(Value key) {
    if (started_ && same_family(key.type(), key_.type()) && key == key_) return std::ranges::all_of(summed_, add_field);
    started_ = true;
    key_ = key;
    return send(target_, "append").is_true() &&
           std::ranges::all_of(copied_, [](const FieldCopy& field) { return field.to.write(field.from.read()); });
  }

 private:
  static bool add_field(const FieldCopy& field) {
    const Value sum = snapshot(field.to.read());
    return !sum.is_numeric() || field.to.write(sum + field.from.read());
  }

  Value target_;
  std::vector<FieldCopy> copied_, summed_;
  Held key_;
  bool started_ = false;
};

bool holds(Value condition) { return !condition.is_block() || eval(condition).is_true(); }

// The walk over the current table, through at most so many records.
class Walk {
 public:
  Walk(Value source, const CommandScope& scope) : source_(source), left_(scope.next.number_or(-1)) {
    if (left_ < 0) left_ = get(source, "lastrec").number();
    if (get(source, "eof").is_true()) send(source, "gotop");
    if (scope.record.is_numeric()) {
      send(source, "goto", scope.record);
      left_ = 1;
      return;
    }
    const bool has_while = scope.while_condition.is_block();
    const bool from_here = scope.next.is_numeric() || scope.rest.logical_or(false);
    if (!from_here && !(has_while && holds(scope.while_condition))) send(source, "gotop");
    for (Loop pass; goes_on() && !holds(scope.while_condition); pass.release_temporaries()) skip();
  }

  bool goes_on() const { return left_ >= 1 && !get(source_, "eof").is_true(); }
  void skip() {
    call("dbskip", 1);
    --left_;
  }

 private:
  Value source_;
  double left_;
};

// An ending signal that waits stops the sums between two records, so that the end begins soon.
bool add_up(Value source, Groups& groups, Value key, const CommandScope& scope) {
  Walk walk(source, scope);
  for (Loop pass; walk.goes_on() && holds(scope.while_condition) && !end_waits(); walk.skip()) {
    pass.release_temporaries();
    if ((scope.record.is_numeric() || holds(scope.for_condition)) && !groups.add(eval(key))) return false;
  }
  return true;
}

}  // namespace

// __DBTOTAL(cFile, bKey, [aFields], [bFor], [bWhile], [nNext], [nRecord], [lRest]): writes the first record of each run
// to a new table, with the named fields added up over the run.
DV_PROCEDURE(__dbtotal) {
  const Args& args = frame.args;
  if (!table_in_use()) return command_failed(CommandError::no_table, kCommand);
  const Value file = trimmed(args.text_or(0, ""));
  if (file.is_empty()) return command_failed(CommandError::file_name_expected, kCommand);
  if (!args[1].is_block()) return command_failed(CommandError::block_expected, kCommand);

  const CurrentTable source(kOptional);
  const AreaScope back;
  const Value structure = send(source, "dbstruct");
  if (!open_new_table(source, file, structure, kCommand)) return false;
  ScratchTable target;
  const AreaScope in_source = AreaScope::of_driver(source);
  Groups groups(source, target, structure, args[2]);
  GatheredCommand gathered(target.driver());
  const bool added = add_up(source, groups, args[1], CommandScope::at(args, 3));
  return gathered.finish() && target.close() && added;
}

}  // namespace dv
