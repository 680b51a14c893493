// Finding a visible record through the controlling order.
#include "core/global_settings.h"
#include "core/settings.h"
#include "core/value/display.h"
#include "db/drivers/area/work_area.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/operations.h"
#include "db/engine/lock/internal_lock.h"
#include "db/engine/table/header.h"
#include "db/engine/table/records.h"

namespace dv {
namespace {

// The setting is looked up again only when the seeks turn to another table.
bool commits_around_seek(const DbfIdxState& table) {
  static int handle = -1;
  static bool wanted = false;
  if (std::exchange(handle, table.dbf.number()) != table.dbf.number()) {
    wanted = vgsGlobSettingL(gset::commit_around_seek, false);
  }
  return wanted;
}

void trace_seek(const DbfIdxState& table, Value key) {
  constexpr size_t kMostShown = 500;
  const std::string shown = key.is_numeric() ? format("%f", key.number()) : vgs_var2str(key).substr(0, kMostShown);
  trace(
      "%s dbfidx:seek(%s):%d WA=%d alias=%s GSET_N_DBCOMMIT=%d GSET_L_DBCOMMIT_EXCL=%d fd=%d curRec=%d lastRec=%d "
      "eof=%d excl=%d %s\n",
      vgs_timestr(), shown.c_str(), __LINE__, table.pxArea ? table.pxArea->areaNo : 0, table.acAlias.c_str(),
      vgsGlobSettingI(gset::commit_policy, 0), vgsGlobSettingL(gset::commit_exclusive, false), table.dbf.number(),
      static_cast<int>(table.recno), static_cast<int>(table.lastrec), table.eof, table.stat.exclusive, vgsCallstack());
}

bool can_search(DbfIdxState& table, const char* operation) {
  return table.stat.open && has_records(table) && (table.order > 0 || report_no_order(table, operation));
}

bool found_without_argument(DbfIdxState& table, const char* operation) {
  go_top(table);
  table.fail(operation, Err::developer_warning, "argument missing");
  return true;
}

// Under the internal lock. Whatever record the search comes to will be read as it is now.
void begin_search(DbfIdxState& table, IndexSync mode) {
  if (!table.stat.exclusive) {
    updat_dbfhdr(table);
    forget_record(table);
  }
  synchronize_indexes(table, mode);
  table.eof = table.bof = false;
}

// After a move. The filter may look at the children.
bool is_on_hidden_record(DbfIdxState& table) {
  if (table.eof || !hides_records(table)) return false;
  follow_relations(table);
  return !diCheckFilter(table);
}

void end_search(DbfIdxState& table) {
  if (table.eof && table.stat.open) diGoPhantom(table);
}

void commit_if(bool wanted, DbfIdxState& table, bool reread) {
  if (wanted) send(table.self(), "commit", Value(), reread, false);
}

bool seek_visible(DbfIdxState& table, Value key, bool soft, bool commits) {
  store_or_drop_change(table);
  const ReadLock lock(table, "Seek()");
  begin_search(table, IndexSync::seek);
  if (flags.dbread_iso && key.is_text()) key = call("ansi2oem", key);
  // Lent, not copied: the search only reads the key.
  bool found = send(table.self(), "indexseek", by_ref(Var(key)), soft).is_true();
  commit_if(commits && !table.eof, table, false);
  for (Loop pass; is_on_hidden_record(table); pass.release_temporaries()) {
    send(table.self(), "indexskip", 1);
    commit_if(commits, table, false);
    found = found && !table.eof && send(table.self(), "indexkeycompare", key).integer_or(0) == 0;
    if (!found && !soft) table.eof = true;
  }
  end_search(table);
  return found;
}

Value conclude(DbfIdxState& table, bool found) {
  follow_relations(table);
  return table.ucRecStat.found = found;
}

// seek(xKey, [lSoft])
Value seek(DbfIdxState& table, Args args) {
  constexpr const char* kOperation = "Seek()";
  const bool commits = commits_around_seek(table);
  if (kTraceAreas.on()) trace_seek(table, args[0]);
  bool found = false;
  if (can_search(table, kOperation)) {
    // The key may be a field of this table, which moves: unless it is a temporary, the seek works on a copy.
    found = args.count() == 0
                ? found_without_argument(table, kOperation)
                : seek_visible(table, Value(cpy_tmpvar(args[0])), args.truth_or(1, flags.softseek), commits);
  }
  commit_if(commits, table, table.eof);
  DV_TRACE(kTraceAreas, "%s dbfidx:seek():%d %s\n", vgs_timestr(), __LINE__, found ? "found" : "not found");
  return conclude(table, found);
}

// seekeval(bMatches): from the current record on. The block gets a key and its record number.
Value seekeval(DbfIdxState& table, Args args) {
  constexpr const char* kOperation = "SeekEval()";
  if (!can_search(table, kOperation)) return conclude(table, false);
  if (args.count() == 0) return conclude(table, found_without_argument(table, kOperation));
  store_or_drop_change(table);
  const ReadLock lock(table, kOperation);
  begin_search(table, IndexSync::seek_eval);
  const Value block = snapshot(args[0]);
  send(table.self(), "indexseekeval", block);
  for (Loop pass; is_on_hidden_record(table); pass.release_temporaries()) {
    send(table.self(), "indexskip", 1);
    send(table.self(), "indexseekeval", block);
  }
  end_search(table);
  return conclude(table, !table.eof);
}

}  // namespace

void add_seeking(Class& c) {
  add_task<"seek", seek>(c);
  add_task<"seekeval", seekeval>(c);
}

}  // namespace dv
