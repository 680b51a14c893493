#include "db/engine/table/records.h"

#include <algorithm>

#include "core/file/names.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/value/block.h"
#include "db/engine/lock/internal_lock.h"
#include "db/engine/table/header.h"
#include "db/engine/table/record_store.h"

namespace dv {
namespace {

// Out of line, as a fetch settles with it in several places: the frame under which an error block of a failed read
// runs stays small.
[[gnu::noinline]] void now_holds(DbfIdxState& table, uint32_t n) { hold_record(table, n); }

void hold_blank(DbfIdxState& table, uint32_t n) {
  diBlankRecord(table);
  now_holds(table, n);
}

int position_of_index(const DbfIdxState& table, std::string_view name) {
  const std::string path = vgs_abspath(vgs_fnm2ux(vgs_defext(name, table.pcIdxExt)));
  for (int i = 0; i < table.index_count; ++i) {
    if (table.papIdx[i]->path() == path) return i + 1;
  }
  return 0;
}

// Out of line, so that a fetch that can read needs no room on the stack for the error.
[[gnu::cold, gnu::noinline]] bool fail_fetch(DbfIdxState& table, uint32_t n) {
  return table.fail("FieldGet()", table.stat.open ? Err::record_out_of_range : Err::dbf_not_open,
                    format("record %u", n), ErrorKind::internal);
}

}  // namespace

bool hold_kept_record(DbfIdxState& table, uint32_t n) {
  const bool restored = restore_kept_record(table, n);
  hold_record(table, n);
  return restored;
}

bool fetch_rec(DbfIdxState& table, uint32_t n) {
  if (!table.stat.open || n == 0) return fail_fetch(table, n);
  if (n > table.lastrec) {
    hold_blank(table, table.lastrec + 1);
    return false;
  }
  if (table.window.trimmed.holds(n)) return hold_kept_record(table, n);
  // Marked first, so that an error block which looks at the record, or breaks out, finds it unreadable.
  now_holds(table, n);
  table.ucRecStat.unreadable = true;
  bool read = false;
  const ScopeExit settle([&] {
    if (!read) diBlankRecord(table);
    if (!read || table.ulBufRec != n) now_holds(table, n);
    table.ucRecStat.unreadable = !read;
  });
  read = read_buffered_record(table, n, "fetch_rec()");
  return read;
}

void reload_record(DbfIdxState& table) {
  if (reload_without_file(table)) return;
  if (!table.stat.open) return;
  if (table.lastrec == 0) {
    table.bof = true;
    diGoPhantom(table);
    return;
  }
  if (table.ucRecStat.changed) store_or_drop_change(table);
  if (table.recno == 0) return;
  const ReadLock lock(table, "FieldPut()");
  fetch_rec(table, table.recno);
}

bool bring_for_change(DbfIdxState& table) {
  if (!holds_current_record(table) || table.ucRecStat.unreadable) reload_record(table);
  if (!table.stat.open || table.ucRecStat.unreadable) return false;
  if (table.ulBufRec == 0 || table.ulBufRec > table.lastrec) {
    return table.fail("FieldPut()", Err::record_at_eof, "area " + table.acAlias);
  }
  return true;
}

void _goto(DbfIdxState& table, uint32_t n) {
  if (!table.stat.open) return;
  if (table.lastrec == 0) n = 0;
  store_or_drop_change(table);
  table.eof = table.ucRecStat.found = false;
  table.bof = n == 0;
  if (n > table.lastrec) reread_dbfhdr(table);
  if (n == 0 || n > table.lastrec) {
    diGoPhantom(table);
  } else {
    table.recno = n;
  }
  follow_relations(table);
}

uint32_t diGoPhantom(DbfIdxState& table) {
  if (table.ucRecStat.changed) store_or_drop_change(table);
  table.eof = true;
  hold_blank(table, table.lastrec + 1);
  return table.recno;
}

bool diCheckFilter(DbfIdxState& table) {
  if (flags.deleted) {
    get_rec(table);
    if (table.pucRec[0] == kDeletedMark) return false;
  }
  if (!table.pvFilterBlk.is_block()) return true;
  const TemporaryScope temporaries;
  return Value(vgsWABlockEval(table.pxArea, table.pvFilterBlk)).is_true();
}

int diGetOrderNo(DbfIdxState& table, Value order, Value fallback) {
  if (order.is_nil()) order = fallback;
  if (order.is_text() && !order.is_empty()) return position_of_index(table, order.text());
  const int n = order.is_nil() || order.is_empty() ? table.order : order.integer_or(0);
  return n >= 1 && n <= table.index_count ? n : 0;
}

}  // namespace dv
