// Committing and closing.
#include "core/file/transfer.h"
#include "core/global_settings.h"
#include "core/settings.h"
#include "core/startup/signals.h"
#include "db/drivers/area/field_variable.h"
#include "db/drivers/area/net_error.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/operations.h"
#include "db/engine/lock/internal_lock.h"
#include "db/engine/memo/dbv.h"
#include "db/engine/table/addressing.h"
#include "db/engine/table/header.h"
#include "db/engine/table/open.h"
#include "db/engine/table/records.h"
#include "db/engine/table/same_file.h"

namespace dv {
namespace {

// ---- Commit ----

bool on_every_index(DbfIdxState& table, bool (OpenIndex::*action)()) {
  bool done = true;
  for (int i = 0; i < table.index_count; ++i) done &= (*table.papIdx[i].*action)();
  return done;
}

bool write_headers(DbfIdxState& table) {
  return UpdateCounter(table) && on_every_index(table, &OpenIndex::write_header) &&
         (!table.stat.dbv_changed || DbvWriteHdr(table));
}

// The memos first, since the records point at them.
bool sync_files(DbfIdxState& table) {
  constexpr int kDefaultPolicy = 4;
  constexpr unsigned kFlushStreamsBits = 1 | 2;
  bool synced = true;
  for (DataFile* file : {&table.dbt, &table.dbv, &table.dbf}) synced &= file->sync();
  synced &= on_every_index(table, &OpenIndex::sync);
  if ((vgsGlobSettingI(gset::commit_policy, kDefaultPolicy) & kFlushStreamsBits) != 0) vgsSync();
  return synced;
}

bool write_out(DbfIdxState& table, CommitOptions options) {
  const bool stored = store_or_drop_change(table);
  if (!table.ucRecStat.written && !options.flush) return (!options.reread || UpdateCounter(table)) && stored;
  if (!flush_gathered(table) || !write_headers(table) || !sync_files(table)) return false;
  table.ucRecStat.written = false;
  return stored;
}

void find_position_again(DbfIdxState& table) {
  const ScopedValue keep_found(table.ucRecStat.found, false);
  forget_record(table);
  _goto(table, table.recno);
}

// commit(NIL, [lReread], [lFlush])
Value commit(DbfIdxState& table, Args args) {
  return commit_table(table, {.reread = args.logical_or(1, true), .flush = args.logical_or(2, false)});
}

// ---- Close ----

bool commits_at_close(const DbfIdxState& table) {
  enum Optimization { kOnlyAfterWrites = 1, kNever = 3 };
  const int optimization = vgsGlobSettingI(gset::close_optimize, 0);
  if (flags.commit_append) return true;
  return optimization == kOnlyAfterWrites ? table.ucRecStat.written || table.ucRecStat.changed : optimization != kNever;
}

DbfIdxState* parent_of(DbfIdxState& child) {
  for (DbfIdxState* other : open_tables()) {
    for (const Relation& relation : other->papRel) {
      if (other != &child && relation.child.is_same(child.self())) return other;
    }
  }
  return nullptr;
}

void cut_relations_into(DbfIdxState& table) {
  while (DbfIdxState* parent = parent_of(table)) {
    const TableLink link(*parent);
    const std::string from = parent->acAlias;
    vgs_rte(Err::developer_warning,
            format("DbCloseArea(): this database/alias '%s';is a still open relation from '%s';"
                   "'Ignore' will close all relations from '%s',;same as invoking %s->( DbClearRel() )",
                   table.acAlias.c_str(), from.c_str(), from.c_str(), from.c_str()));
    clear_relations(*parent);
  }
}

bool finish_writing(DbfIdxState& table) {
  const WriteLock lock(table, "Close()");
  const int orders = table.index_count;
  bool written = store_or_drop_change(table) && flush_gathered(table) && table.index_count == orders;
  cut_relations_into(table);
  clear_filter(table);
  close_indexes(table);
  clear_relations(table);
  unlock_table(table);
  written &= !table.ucRecStat.header_due;
  return (!table.stat.dbv_changed || DbvWriteHdr(table)) && written;
}

// Runs none of the program's code until the state is whole again.
bool release_table(DbfIdxState& table) {
  for (size_t i = table.papFields.size(); i-- > 0;) {
    if (table.papFields[i]) vgsRetireField(table.self(), table.fields[i].name());
  }
  const std::string name = table.acFileName;
  const bool closed = close_table_files(table);
  diClearObject(table);
  vgsRetireAlias(table.self());
  if (!closed) vgs_rte_io(Err::file_write, format("Could not finish writing '%s'", name.c_str()));
  return closed;
}

Value close(DbfIdxState& table, Args) { return close_table(table); }

Value clearindex(DbfIdxState& table, Args) { return close_indexes(table), true; }
Value clearrelation(DbfIdxState& table, Args) { return clear_relations(table), true; }

}  // namespace

bool commit_table(DbfIdxState& table, CommitOptions options) {
  if (!table.stat.open) return false;
  options.flush |= table.stat.exclusive && vgsGlobSettingL(gset::commit_exclusive, false);
  if (table.stat.exclusive && !options.flush) return false;

  const WriteLock lock(table, "dbfidx:Commit()");
  if (!lock) return false;
  const bool found = table.ucRecStat.found;
  const int orders = table.index_count;
  const bool committed = table.stat.read_only ? updat_dbfhdr(table) : write_out(table, options);
  table.ucRecStat.found = found;
  find_position_again(table);
  if (options.reread) get_rec(table);
  // The table gives its orders up when one of them cannot store a key.
  return committed && table.index_count == orders;
}

void close_indexes(DbfIdxState& table) {
  if (!table.stat.open) return;
  table.bof = table.eof = table.ucRecStat.found = false;
  const WriteLock lock(table, "ClearIndex()");
  store_or_drop_change(table);
  table.index_error = IndexError::none;
  UpdateCounter(table);
  while (!table.papIdx.empty()) {
    const std::shared_ptr<OpenIndex> index = table.papIdx.back();
    index->close();
    if (!table.papIdx.empty()) table.papIdx.pop_back();
    table.index_count = std::min(table.index_count, static_cast<int>(table.papIdx.size()));
    table.order = 0;
  }
}

void clear_relations(DbfIdxState& table) {
  table.iRelCnt = 0;
  table.relations_ignored = false;
  std::exchange(table.papRel, {});
}

bool close_table(DbfIdxState& table) {
  if (!table.stat.open) return true;
  const TableLink link(table);
  vgsSetNetErr(false);
  check_size_at_close(table);
  const bool commits = commits_at_close(table);
  bool whole = !commits || commit_table(table, {.reread = false, .flush = true});

  const BreakHeld break_held;
  whole &= finish_writing(table);
  if (commits && !table.stat.read_only) vgsSync();
  return release_table(table) && whole;
}

void add_closing(Class& c) {
  add_task<"commit", commit>(c);
  add_task<"close", close>(c);
  add_task<"clearindex", clearindex>(c);
  add_task<"clearrelation", clearrelation>(c);
}

}  // namespace dv
