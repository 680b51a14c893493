// Adding, marking, walking and committing the records of the current table.
#include "core/file/transfer.h"
#include "core/frame/statement_hook.h"
#include "core/global_settings.h"
#include "core/native/parcheck.h"
#include "core/object/dispatch.h"
#include "core/settings.h"
#include "db/builtins/area/select.h"
#include "db/builtins/current_table.h"
#include "db/drivers/area/net_error.h"
#include "db/drivers/scope.h"

namespace dv {
namespace {

constexpr int kSettingCommitAllMode = 202;
constexpr int kSettingCommitFlushes = 209;
constexpr int kSettingNetErrWithoutTable = 210;

// Of kSettingCommitAllMode.
constexpr int kFlushStreams = 2;
constexpr int kAnyCommitMode = 1 | 2 | 4;

Value commit(Value driver, Value flush) {
  if (flush.is_logical()) return send(driver, "commit", Value(), Value(), flush);
  if (vgsGlobSettingL(kSettingCommitFlushes, false)) return send(driver, "commit", Value(), Value(), true);
  return send(driver, "commit");
}

// A commit reads the record again, which would otherwise move the related tables.
void commit_without_relations(Value driver, Value flush) {
  const auto has = [&](MemberKind kind) { return vgsIsMethod(driver, "isrelation", kind) != kNotFound; };
  if (!has(MemberKind::access) || !has(MemberKind::assign)) {
    commit(driver, flush);
    return;
  }
  const Value related = get(driver, "isrelation");
  put(driver, "isrelation", false);
  const ScopeExit restore([&] { without_break([&] { put(driver, "isrelation", related); }); });
  commit(driver, flush);
}

}  // namespace

// DBAPPEND([lReleaseLocks]): adds a blank record. Sets NETERR().
DV_BUILTIN(dbappend) {
  vgs_process_events_ms(0);
  if (const auto append = current_direct_call(&CommonDriverMembers::append_at_once); append && append()) {
    vgsSetNetErr(false);
    return true;
  }
  const CurrentTable table(kOptional);
  if (table.is_missing()) return false;
  const bool added =
      send_direct(table, &CommonDriverMembers::append, "append", args.logical_or(0, true)).logical_or(false);
  vgsSetNetErr(!added);
  return added;
}

// DBDELETE(), DBRECALL(): mark the current record as deleted, or as active.
DV_BUILTIN(dbdelete) { return table_message_direct(kRequired, false, &CommonDriverMembers::delete_record, "delete"); }
DV_BUILTIN(dbrecall) { return table_message(kRequired, false, "recall"); }

// DBCOMMIT([lFlush]): brings the files of the current table up to date.
DV_BUILTIN(dbcommit) {
  const ScopedValue committing(flags.auto_commit, true);
  const CurrentTable table(kOptional);
  return table.is_missing() ? Value(false) : commit(table, args[0]);
}

// DBCOMMITALL([lFlush]): the same for every table.
DV_BUILTIN(dbcommitall) {
  const ScopedValue committing(flags.auto_commit, true);
  for_each_table([&](Value driver) { commit_without_relations(driver, args[0]); });
  const int mode = vgsGlobSettingI(kSettingCommitAllMode, kFlushStreams);
  if ((mode & kFlushStreams) != 0 || (mode & kAnyCommitMode) == 0) vgsSync();
  return true;
}

// DBEVAL(bBlock, [xFor], [xWhile], [nNext], [nRecord], [lRest]): evaluates a block for each record in scope.
DV_BUILTIN(dbeval) {
  if (vgs_parcheck(args, 0, "Bb", kMissingRaises | kWrongRaises | kParReturn) != kParUse) return false;
  vgs_process_events_ms(0);
  const CurrentTable table(kRequired);
  return table.is_missing() ? Value(false) : eval_in_scope(table, args[0], CommandScope::at(args, 1));
}

// __DBPACK(): removes the deleted records.
DV_BUILTIN(__dbpack) {
  vgs_process_events_ms(0);
  return table_message(kRequired, false, "pack");
}

// NETERR([lFailed]): whether the last open, append or lock failed; sets it. An area without a table counts as failed.
DV_BUILTIN(neterr) {
  const bool failed = vgsSetNetErr(args.truth_or(0, net_error));
  return failed || (vgsGlobSettingL(kSettingNetErrWithoutTable, true) && !table_in_use());
}

}  // namespace dv
