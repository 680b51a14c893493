#include "db/engine/index/maintenance.h"

#include "core/author/procedure.h"
#include "core/text/text.h"
#include "core/value/display.h"
#include "db/engine/index/order.h"
#include "db/engine/index/tree_edit.h"
#include "db/engine/lock/internal_lock.h"
#include "db/engine/lock/record_locks.h"
#include "db/engine/table/addressing.h"
#include "db/engine/table/header.h"
#include "db/engine/table/record_store.h"
#include "db/engine/table/records.h"

namespace dv {
namespace {

// The count is read again each time, because `visit` may run code that closes orders.
template <class Visit>
void for_each_order(DbfIdxState& table, Visit visit) {
  for (int number = 1; number <= table.index_count; ++number) visit(*order_at(table, number));
}

void report_duplicate(IndexDescriptor& order, IndexEntry entry) {
  const TemporaryScope temporaries;
  const std::string key = vgs_var2str(order.file.keys().value_of(entry.key));
  order.table.fail("CreateIndex()", Err::illegal_internal_value,
                   format("area %s;index %s;key %s;record %u;key already exists;but it SHOULD NOT",
                          order.table.acAlias.c_str(), order.path().c_str(), key.c_str(), entry.record),
                   ErrorKind::internal);
}

void diIdxAddKey(IndexDescriptor& order, IndexEntry entry) {
  if (!order.prepare()) return;
  if (order.cursor.diIdxSeekExactKey(entry)) {
    if (!order.hides_duplicates()) report_duplicate(order, entry);
    return;
  }
  order.table.ucRecStat.written = true;
  if (!insert_entry(order.file, order.cursor, entry)) order.is_sound();
}

void diIdxDeleteKey(IndexDescriptor& order, IndexEntry entry) {
  if (!order.prepare() || order.file.is_empty()) return;
  const bool found = order.cursor.find(entry);
  order.table.ucRecStat.written = true;
  if (found) erase_entry(order.file, order.cursor);
  if (order.is_sound() && !found && !order.hides_duplicates()) order.report_missing_key(entry.record);
}

void remember_keys(DbfIdxState& table) {
  table.pending_key_record = table.recno;
  for_each_order(table, [&](IndexDescriptor& order) {
    order.vOldKey = order.diIdxEvalKeyExp();
    order.vOldFor = order.meets_condition();
  });
}

bool has_word(std::string_view expression, std::string_view word) {
  std::string words(expression);
  std::ranges::replace_if(
      words, [](char c) { return !is_ascii_letter(c) && !is_ascii_digit(c) && c != '_'; }, ' ');
  return std::ranges::any_of(split_words(words, " "), [&](std::string_view found) {
    return equal_ignoring_case(found.substr(0, kMaxFieldName), word);
  });
}

bool holds_keys(const DbfIdxState& table) { return table.DiNdxOp == IndexSync::appended; }

}  // namespace

bool is_named_by_an_order(DbfIdxState& table, std::string_view field) {
  bool named = false;
  for_each_order(table, [&](const IndexDescriptor& order) {
    named |= has_word(order.file.texts().acKeyExp(), field) || has_word(order.file.texts().condition(), field);
  });
  return named;
}

void store_held_keys(DbfIdxState& table) {
  if (!holds_keys(table)) return;
  table.DiNdxOp = IndexSync::flush;
  const uint32_t record = table.pending_key_record;
  for_each_order(table, [&](IndexDescriptor& order) {
    const std::optional<std::string> key = std::exchange(order.vOldKey, std::nullopt);
    if (key && order.vOldFor) diIdxAddKey(order, {*key, record});
  });
}

void add_keys_of_new_record(DbfIdxState& table) {
  store_held_keys(table);
  remember_keys(table);
  table.DiNdxOp = IndexSync::appended;
  if (!table.stat.exclusive) store_held_keys(table);
}

namespace {

// No order holds the keys of an exclusive table's new record yet.
bool withdraw_from_exclusive(DbfIdxState& table, uint32_t record) {
  const bool keys_held = table.index_count == 0 || (holds_keys(table) && table.pending_key_record == record);
  if (!keys_held) return false;
  table.DiNdxOp = IndexSync::flush;
  for_each_order(table, [](IndexDescriptor& order) { order.vOldKey.reset(); });
  table.ucRecStat.changed = false;
  forget_record(table);
  // A gathered record that cannot reach the file is taken back with the others that failed.
  if (flush_gathered(table) && table.lastrec == record) {
    table.lastrec = record - 1;
    table.ucRecStat.header_due = true;
    return static_cast<bool>(table.dbf.truncate(diRecordPos(table, record)));
  }
  return true;
}

// Another process may have seen the record of a shared table, but only as it is in the file, and only while it is the
// last one: the count in the header goes back first, then its keys, as the file has the record, leave the orders.
bool withdraw_from_shared(DbfIdxState& table, uint32_t record) {
  // Held throughout, or another process could append between the look at the count and the cut.
  const WriteLock lock(table, "withdraw_new_record()");
  if (!lock || !updat_dbfhdr(table) || table.lastrec != record) return false;
  table.ucRecStat.changed = false;
  forget_record(table);
  if (!fetch_rec(table, record)) return false;
  table.lastrec = record - 1;
  if (!flush_dbfhdr(table)) {
    table.lastrec = record;
    return false;
  }
  for_each_order(table, [&](IndexDescriptor& order) {
    const std::optional<std::string> key = order.diIdxEvalKeyExp();
    if (key && order.meets_condition()) diIdxDeleteKey(order, {*key, record});
  });
  count_write(table);
  dbf_runlock(table, record);
  return static_cast<bool>(table.dbf.truncate(diRecordPos(table, record)));
}

}  // namespace

bool withdraw_new_record(DbfIdxState& table) {
  const uint32_t record = table.lastrec;
  if (!table.stat.open || record == 0 || table.recno != record) return false;
  const bool withdrawn =
      table.stat.exclusive ? withdraw_from_exclusive(table, record) : withdraw_from_shared(table, record);
  if (table.lastrec < record) diGoPhantom(table);
  return withdrawn;
}

void capture_old_keys(DbfIdxState& table) {
  if (holds_keys(table) && table.pending_key_record == table.recno) return;
  store_held_keys(table);
  table.DiNdxOp = IndexSync::capture_old_keys;
  remember_keys(table);
}

void replace_keys(DbfIdxState& table) {
  const uint32_t record = table.recno;
  if (table.pending_key_record != record) store_held_keys(table);
  const bool is_new = holds_keys(table);
  table.DiNdxOp = IndexSync::capture_old_keys;
  for_each_order(table, [&](IndexDescriptor& order) {
    const std::optional<std::string> old_key = std::exchange(order.vOldKey, std::nullopt);
    const bool was_listed = !is_new && old_key && order.vOldFor;
    const std::optional<std::string> key = order.diIdxEvalKeyExp();
    const bool belongs = key && order.meets_condition();
    if (was_listed && belongs && key == old_key) return;
    if (was_listed) diIdxDeleteKey(order, {*old_key, record});
    if (belongs) diIdxAddKey(order, {*key, record});
  });
}

}  // namespace dv
