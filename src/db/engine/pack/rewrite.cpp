#include "db/engine/pack/rewrite.h"

#include "core/error/raise.h"
#include "core/file/names.h"
#include "core/trace/callstack.h"
#include "db/engine/lock/lock_map.h"
#include "db/engine/lock/primitives.h"
#include "db/engine/lock/use_locks.h"
#include "db/engine/memo/dbt.h"
#include "db/engine/memo/dbv.h"
#include "db/engine/pack/record_copy.h"
#include "db/engine/pack/replacement.h"
#include "db/engine/table/header.h"
#include "db/engine/table/record_store.h"
#include "db/engine/table/records.h"
#include "platform/system.h"

namespace dv {
namespace {

constexpr const char* kCaller = "__dbzappac()";

void copy_structure(const DbfIdxState& table, DbfIdxState& fresh) {
  fresh.stat = {.open = true, .exclusive = true};
  fresh.acAlias = table.acAlias;
  fresh.pucHdr = table.pucHdr;
  fresh.pucHdr.reset();
  fresh.usHdrLen = table.usHdrLen;
  fresh.usRecSize = table.usRecSize;
  fresh.fields = table.fields;
  fresh.iLockMode = table.iLockMode;
}

std::vector<Replacement::Member> files_to_replace(const DbfIdxState& table, DbfIdxState& fresh) {
  std::vector<Replacement::Member> files{{&table.dbf, &fresh.dbf, ".dbf"}};
  if (table.dbt.is_open()) files.push_back({&table.dbt, &fresh.dbt, ".dbt"});
  if (table.dbv.is_open()) files.push_back({&table.dbv, &fresh.dbv, ".dbv"});
  return files;
}

std::string work_folder(Rewrite kind) {
  return kind == Rewrite::pack ? vgs_drivesubst(platform::get_env("DVPACKDIR").value_or("")) : "";
}

bool fill(DbfIdxState& table, DbfIdxState& fresh, Rewrite kind) {
  if (fresh.dbt.is_open() && !fresh.dbt.write(0, kEmptyDbt, kCaller)) return false;
  if (kind == Rewrite::pack) {
    trace_packing(fresh.dbt.is_open() || fresh.dbv.is_open() ? "pack -> copy to ..." : "pack -> _makeThePack() ...");
    if (!_makeThePack(table, fresh)) return false;
    trace_packing("pack, finishing");
  }
  fresh.pucHdr.stamp(fresh.lastrec);
  return (!fresh.stat.dbv_changed || DbvWriteHdr(fresh)) && fresh.dbf.write(0, fresh.pucHdr.bytes(), kCaller);
}

bool lock_exclusively(DbfIdxState& fresh, Rewrite kind) {
  if (fresh.iLockMode != kOldLockMode) testSetLockMode(fresh.dbf.handle(), -fresh.iLockMode, "", kCaller);
  if (diUseDbExcl(fresh)) return true;
  vgs_rte(Err::dbf_not_open,
          format("%s : cannot open '%s' in exclusive mode", command_name(kind), fresh.dbf.path().c_str()));
  return false;
}

bool report_creation(const Replacement::Failure& failure, Rewrite kind) {
  vgs_rte(Err::file_create, format("%s: cannot create '%s'", command_name(kind), failure.from.c_str()));
  return false;
}

bool report_replacement(const Replacement::Failure& failure, Rewrite kind) {
  const std::string reason = platform::error_text(failure.error);
  if (kind == Rewrite::zap) {
    vgs_rte(Err::file_create, format("ZAP: could not rename/create;new %s;%s", failure.to.c_str(), reason.c_str()));
  } else {
    vgs_rte(Err::file_status, describe_rename(failure));
  }
  return false;
}

void go_on_with(DbfIdxState& table, DbfIdxState& fresh) {
  table.dbf = std::move(fresh.dbf);
  table.dbt = std::move(fresh.dbt);
  table.dbv = std::move(fresh.dbv);
  table.pucHdr = fresh.pucHdr;
  table.lastrec = fresh.lastrec;
  table.ucWrCntPend = 0;
  table.stat.dbv_changed = false;
  table.ucRecStat = {.auto_lock = table.ucRecStat.auto_lock};
  table.window.forget();
  diGoPhantom(table);
}

// From the swap on, the indexes hold the record numbers of the old table until they are rebuilt; a kill in between must
// leave them asking for that.
bool expect_rebuilds(DbfIdxState& table) {
  return std::ranges::all_of(table.papIdx,
                             [](const std::shared_ptr<OpenIndex>& index) { return index->expect_rebuild(); });
}

enum class Stop { none, at_creation, at_replacement, reported };

// The steps of the replacement. A failure of its own is reported only once it has let go of the files and of its
// note, so that an error handler may open the table again: while the note is held, an open that finds no table waits.
Stop replace_files(DbfIdxState& table, DbfIdxState& fresh, Rewrite kind, Replacement::Failure& failure) {
  Replacement replacement(files_to_replace(table, fresh));
  const auto stop = [&](Stop where) {
    failure = replacement.failure();
    return where;
  };
  if (!replacement.create(work_folder(kind))) return stop(Stop::at_creation);
  if (!fill(table, fresh, kind)) return Stop::reported;
  if (!replacement.stage()) return stop(Stop::at_replacement);
  if (!lock_exclusively(fresh, kind) || !expect_rebuilds(table)) return Stop::reported;
  if (!replacement.install()) return stop(Stop::at_replacement);
  return Stop::none;
}

}  // namespace

bool rewrite_table(DbfIdxState& table, Rewrite kind) {
  // Until the very end the old files are the table, so they get all that is pending.
  if (!store_or_drop_change(table) || !flush_gathered(table) || !UpdateCounter(table) || !table.stat.open) return false;

  DbfIdxState fresh(table.self());
  copy_structure(table, fresh);
  Replacement::Failure failure;
  switch (replace_files(table, fresh, kind, failure)) {
    case Stop::none: break;
    case Stop::at_creation: return report_creation(failure, kind);
    case Stop::at_replacement: return report_replacement(failure, kind);
    case Stop::reported: return false;
  }
  go_on_with(table, fresh);
  return true;
}

void trace_packing(const char* step) {
  DV_TRACE(kTraceExclusiveUse, "%s %s %s\n", vgs_timestr(), vgsCallstack(), step);
}

}  // namespace dv
