#include "db/engine/index/record_scan.h"

#include "core/area_hooks.h"
#include "core/frame/statement_hook.h"
#include "core/runtime.h"
#include "db/engine/table/records.h"

namespace dv {
namespace {

constexpr const char* kOperation = "CreateOrder()";
constexpr uint32_t kRecordsBetweenEvents = 1000;

bool push_stored(KeySort& sort, uint32_t record, std::string_view text) {
  char* const key = sort.diKeySortPush(record);
  if (key) text.copy(key, text.size());
  return key != nullptr;
}

bool push_key(DbfIdxState& table, const KeySource& source, KeySort& sort) {
  const KeyFormat& keys = source.keys;
  const uint32_t record = table.recno;
  if (const auto text = source.key.stored_text(keys)) return push_stored(sort, record, *text);

  const Value value = source.key.value();
  if (!keys.accepts(value)) {
    return table.fail(kOperation, Err::illegal_field_type, key_mismatch_text(value, keys, source.path));
  }
  if (value.is_text() && value.text().size() != keys.length()) {
    return table.fail(kOperation, Err::illegal_field_type,
                      key_length_mismatch_text(value.text().size(), keys, source.path, source.key_text));
  }
  char* const key = sort.diKeySortPush(record);
  if (key) keys.store(value, key);
  return key != nullptr;
}

// The record behind the last when there is no other.
uint32_t record_after(DbfIdxState& table, uint32_t record, bool in_order) {
  if (!in_order) return record + 1;
  table.recno = record;
  synchronize_indexes(table, IndexSync::reread_current);
  send(table.self(), "indexskip", 1);
  return table.eof ? table.lastrec + 1 : table.recno;
}

bool scan(DbfIdxState& table, const KeySource& source, KeySort& sort) {
  const OrderCondition& condition = source.condition;
  int to_visit = condition.next_count;
  uint32_t visited = 0;
  Loop pass;
  for (uint32_t record = source.keep ? table.recno : condition.start_record; record >= 1 && record <= table.lastrec;
       record = record_after(table, record, source.keep)) {
    pass.release_temporaries();
    if (++visited % kRecordsBetweenEvents == 0) vgs_process_events();
    table.bof = table.eof = false;
    if (!fetch_rec(table, record)) return false;
    follow_relations(table);
    if (!meets(table, condition.while_block) || to_visit == 0) break;
    if (to_visit > 0) --to_visit;
    if (table.tasks.aborted) return false;
    if (!meets(table, condition.for_block)) continue;
    if (!push_key(table, source, sort)) return false;
    if (condition.eval_block.is_block() && record % condition.eval_interval == 0 &&
        !meets(table, condition.eval_block)) {
      table.tasks.aborted = true;
      break;
    }
  }
  // The order that was followed may have given out on the way.
  return table.stat.open && (!source.keep || table.order > 0);
}

}  // namespace

void report_sort_failure(const KeySort& sort) {
  if (sort.error() != 0) vgs_rte_io(Err::file_write, "cannot sort the keys;" + platform::error_text(sort.error()));
}

std::optional<KeySort> collect_keys(DbfIdxState& table, const KeySource& source) {
  log_index_step(
      format("diBuildIdxFile() iHasBlock=%d isKeep=%d isRelat=%d", !source.key.is_field(), source.keep, table.iRelCnt));
  std::optional<KeySort> sort(std::in_place, source.keys, table.lastrec);
  if (!sort->is_feasible()) {
    vgs_rte(Err::no_memory, "insufficient DV_SET(\"indexbuffer\") size");
    return std::nullopt;
  }
  const ScopedValue nested(table.iTaskDepth, table.iTaskDepth + 1);
  const int order = std::exchange(table.order, source.keep ? table.order : 0);
  WorkArea* const previous = area_hooks->push(table.pxArea);
  const ScopeExit restore([&] {
    table.order = std::min(order, table.index_count);
    area_hooks->pop(previous);
  });
  if (scan(table, source, *sort) && sort->diKeySortPreparePop()) return sort;
  report_sort_failure(*sort);
  return std::nullopt;
}

}  // namespace dv
