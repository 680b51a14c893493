// Locks on the current table, and who else uses it.
#include <algorithm>

#include "core/file/names.h"
#include "core/file/open.h"
#include "core/file/sharing.h"
#include "db/builtins/current_table.h"
#include "db/drivers/dataserver.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/driver_error.h"
#include "db/drivers/info_codes.h"
#include "db/engine/lock/use_locks.h"
#include "db/engine/table/same_file.h"

namespace dv {
namespace {

constexpr int kHeldExclusivelyHere = -3;

// The records that RLOCK() names, as far as they are record numbers.
std::vector<Value> records_to_lock(Args args) {
  std::vector<Value> records;
  for (int i = 0; args.is_numeric(i); ++i) records.push_back(snapshot(args[i]));
  for (const Value element : args[0].elements()) {
    if (!element.is_numeric_or_logical()) break;
    records.push_back(snapshot(element));
  }
  return records;
}

// The users of a table by its name. This process counts as one only on request, in however many areas it has it open.
int users_of(std::string_view name, bool count_self) {
  const FoundFile probe = open_fil_search(vgs_defext(name, ".dbf"), {}, {.report = true});
  if (!probe) return kNoTableFile;
  const platform::FileId id = probe.file.identity().value_or({});
  int own = 0;
  for (const DbfIdxState* table : open_tables()) {
    if (table->dbf.id() != id) continue;
    if (table->stat.exclusive) return kHeldExclusivelyHere;
    ++own;
  }
  const int users = diCountUsers(probe.file);
  return users < 0 ? users : std::max(users - own, 0) + (count_self && own > 0);
}

}  // namespace

// FLOCK(): locks the whole table.
DV_BUILTIN(flock) { return table_message(kOptional, false, "flock"); }

// RLOCK([nRecord, ... | aRecords]): locks the current record, or those given; only one, and no other, unless
// SET MULTILOCKS is on. Also LOCK() and DBRLOCK().
DV_BUILTIN(rlock) {
  const bool multiple = vgsGetMultiUser() != 0;
  const CurrentTable table(kOptional);
  if (table.is_missing()) return false;
  if (args.count() == 0) return multiple ? send(table, "rlock", get(table, "recno")) : send(table, "rlock");

  std::vector<Value> records = records_to_lock(args);
  if (!multiple) {
    send(table, "unlock");
    records.resize(std::min<size_t>(records.size(), 1));
  }
  if (!args.is_numeric(0) && !args[0].is_array()) {
    vgs_rte(Err::argument_type, "in RLock()");
    return false;
  }
  bool all_locked = true;
  for (const Value record : records) all_locked &= send(table, "rlock", record).logical_or(false);
  return all_locked;
}
DV_ALIAS(lock, rlock);
DV_ALIAS(dbrlock, rlock);

// DBUNLOCK(): releases all locks.
DV_BUILTIN(dbunlock) { return table_message(kOptional, false, "unlock"); }

// DBRLOCKLIST(): the numbers of the locked records.
DV_BUILTIN(dbrlocklist) { return table_property(make_array(), "rlocklist"); }

// ISDBEXCL(), ISDBFEXCL(): whether the table is open exclusively.
DV_BUILTIN(isdbexcl) { return !table_property(true, "shared").is_true(); }
DV_ALIAS(isdbfexcl, isdbexcl);

// ISDBMULTIPLE(): whether the table is open in another area too.
DV_BUILTIN(isdbmultiple) { return table_message(kOptional, false, "info", Info::open_elsewhere); }

// ISDBFLOCK(): whether the whole table is locked.
DV_BUILTIN(isdbflock) { return table_message(kOptional, false, "info", Info::file_locked); }

// ISDBRLOCK([nRecord]): whether that record, by default the current one, is locked.
DV_PROCEDURE(isdbrlock) {
  int64_t record = frame.optional_param(0, Type::integer).integer_or(0);
  if (!table_in_use()) return command_failed(CommandError::no_table, "ISDBRLOCK()");
  if (record == 0) record = static_cast<int64_t>(table_property({}, "recno").number_or(0));
  for (const Value locked : table_property({}, "rlocklist").elements()) {
    if (locked.number_or(0) == static_cast<double>(record)) return true;
  }
  return false;
}

// USERSDBF([cFile], [lCountSelf]): how many users share the current table, or the one named. Negative when unknown.
DV_BUILTIN(usersdbf) {
  if (!args.is_text(0)) return table_message(kOptional, kNoTableFile, "usersdbf");
  return default_driver_name() == kDbfIdxDriver ? users_of(args.text(0), args.logical_or(1, false)) : kNoTableFile;
}

}  // namespace dv
