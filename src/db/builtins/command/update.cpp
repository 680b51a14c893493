// UPDATE: changes the records of the current table from those of another that have the same key.
#include "core/startup/signals.h"
#include "core/text/text.h"
#include "db/builtins/current_table.h"
#include "db/drivers/area/selection.h"
#include "db/drivers/driver_error.h"

namespace dv {
namespace {

constexpr const char* kCommand = "UPDATE FROM";

// Answers that are no count.
constexpr int kWrongArgument = -1, kNotAvailable = -2;

struct Update {
  Value target, source;
  Value key, replace;
  Value fill_new;  // NIL when records are not to be appended
  bool random;
};

int refuse(CommandError error) { return command_failed(error, kCommand), kWrongArgument; }
bool at_eof(Value table) { return get(table, "eof").is_true(); }

Value evaluate_in(Value table, Value block) {
  const AreaScope there = AreaScope::of_driver(table);
  return eval(block);
}

void skip(Value table) {
  const AreaScope there = AreaScope::of_driver(table);
  call("dbskip", 1);
}

// Both tables are in the order of the key, so the target never goes back.
bool advance_to(const Update& update, Value key) {
  for (Loop pass; !at_eof(update.target) && !end_waits(); skip(update.target)) {
    pass.release_temporaries();
    if (const Value own = evaluate_in(update.target, update.key); !(own < key)) return own == key;
  }
  return false;
}

// An ending signal that waits stops the updates between two records, so that the end begins soon.
int run(const Update& update) {
  if (!update.random) send(update.target, "gotop");
  send(update.source, "gotop");
  int count = 0;
  for (Loop pass; !at_eof(update.source) && !end_waits(); skip(update.source)) {
    pass.release_temporaries();
    const Value key = evaluate_in(update.source, update.key);
    if (!(update.random ? send(update.target, "seek", key).is_true() : advance_to(update, key))) {
      if (end_waits()) break;  // the target was left halfway
      if (update.fill_new.is_nil()) {
        if (!update.random && at_eof(update.target)) break;
        continue;
      }
      // Without a new record the blocks would overwrite another.
      if (!send(update.target, "append").is_true())
        return command_failed(CommandError::cannot_append, kCommand), kNotAvailable;
      evaluate_in(update.target, update.fill_new);
    }
    evaluate_in(update.target, update.replace);
    ++count;
  }
  return count;
}

}  // namespace

// __DBUPDATE(cAlias, bKey, [lRandom], bReplace, [bAppend]): how many records were changed or appended.
DV_PROCEDURE(__dbupdate) {
  const Args& args = frame.args;
  if (!args.is_text(0)) return refuse(CommandError::file_name_expected);
  const std::string alias = upper_case(trimmed(args.text(0)));
  const CurrentTable target(kOptional);
  const DriverLink source(vgsFindArea(alias));
  if (target.is_missing() || alias.empty() || source.is_same(target)) return refuse(CommandError::no_table);
  if (!args[1].is_block() || !args[3].is_block()) return refuse(CommandError::block_expected);

  const bool random = args.logical_or(2, false);
  const bool ordered = !send(target, "indexkey").is_empty();
  const Value fill_new = ordered && args[4].is_block() ? args[4] : Value();
  if (get(target, "lastrec").is_empty() && fill_new.is_nil()) return 0;
  if (!source.is_object()) return kNotAvailable;
  if (get(source, "lastrec").is_empty()) return 0;
  if (random && !ordered) return kNotAvailable;
  return run({target, source, args[1], args[3], fill_new, random});
}

}  // namespace dv
