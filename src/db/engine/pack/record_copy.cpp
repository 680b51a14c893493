#include "db/engine/pack/record_copy.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "core/error/raise.h"
#include "core/frame/statement_hook.h"
#include "db/engine/memo/dbt.h"
#include "db/engine/memo/dbv.h"
#include "db/engine/table/addressing.h"
#include "db/engine/table/record_store.h"

namespace dv {
namespace {

constexpr size_t kBatchBytes = size_t{256} * 1024;
constexpr uint32_t iPackEventStep = 500;
constexpr int kEventLimitMs = 3000;

bool stop(Err number, uint32_t record, const std::string& reason) {
  vgs_rte(number, format("PACK error, record#%u: %s", record, reason.c_str()));
  return false;
}

// How many of `wanted` records from `n` on are sure to be neighbours in the file.
uint32_t run_from(const DbfIdxState& table, uint32_t n, uint32_t wanted) {
  return n > diMaxRecCount(table) ? 1 : std::min(wanted, diMaxRecCount(table) - n + 1);
}

bool copy_memo(DbfIdxState& table, DbfIdxState& fresh, char* field) {
  const MemoText memo = dbt_read(table, load_memo_block(field));
  if (!memo.whole) return false;
  if (memo.text.empty()) return std::memset(field, ' ', fixed_width(FieldType::memo)), true;
  const std::optional<uint32_t> block = dbt_write(fresh, kNoMemo, memo.text);
  if (block) store_memo_block(field, *block);
  return block.has_value();
}

bool copy_value(DbfIdxState& table, DbfIdxState& fresh, char* field) {
  DbvReference value = DbvReference::load(field);
  if (value.offset == 0) return true;
  const std::optional<std::string> bytes = DbvRead(table, value);
  const std::optional<uint32_t> offset = bytes ? DbvWrite(fresh, {}, *bytes) : std::nullopt;
  if (!offset) return false;
  value.offset = *offset;
  value.store(field);
  return true;
}

bool has_memo_files(const DbfIdxState& table) { return table.dbt.is_open() || table.dbv.is_open(); }

bool copy_memos(DbfIdxState& table, DbfIdxState& fresh, char* record) {
  if (!has_memo_files(fresh)) return true;
  return std::ranges::all_of(fresh.fields, [&](const DbfFieldDescriptor& field) {
    if (field.type == FieldType::memo && fresh.dbt.is_open()) return copy_memo(table, fresh, record + field.offset);
    return field.type != FieldType::variable || !fresh.dbv.is_open() || copy_value(table, fresh, record + field.offset);
  });
}

// `blanks_from` is kept for each place of the batch.
bool read_batch(const DbfIdxState& table, uint32_t first, std::span<size_t> blanks_from, char* records) {
  if (recall_records(table, first, blanks_from, records)) return true;
  std::ranges::fill(blanks_from, TrimmedRecords::kNoBlanksKnown);
  const uint32_t count = static_cast<uint32_t>(blanks_from.size());
  const size_t size = table.usRecSize;
  const int64_t position = diSeekRecord(table, first);
  if (position == 0) return stop(Err::file_read, first, "input record count exceeded");
  const size_t got = table.dbf.read(position, records, count * size).count;
  return got == count * size || stop(Err::file_read, static_cast<uint32_t>(first + got / size),
                                     format("could read only %zu of %zu bytes", got % size, size));
}

bool write_batch(DbfIdxState& fresh, uint32_t count, const char* records) {
  const size_t size = fresh.usRecSize;
  while (count > 0) {
    const uint32_t first = fresh.lastrec + 1, run = run_from(fresh, first, count);
    const int64_t position = diRecordPos(fresh, first);
    if (position == 0) return stop(Err::file_read, first, "output record count exceeded");
    const size_t put = fresh.dbf.try_write(position, {records, run * size}).count;
    if (put != run * size) {
      return stop(Err::file_write, static_cast<uint32_t>(first + put / size),
                  format("could write only %zu of %zu bytes", put % size, size));
    }
    fresh.lastrec += run;
    records += put;
    count -= run;
  }
  return true;
}

}  // namespace

bool _makeThePack(DbfIdxState& table, DbfIdxState& fresh) {
  const size_t size = table.usRecSize;
  const auto batch = std::make_unique_for_overwrite<char[]>(kBatchBytes);
  std::vector<size_t> blanks_from(kBatchBytes / size, TrimmedRecords::kNoBlanksKnown);
  for (uint32_t done = 0; done < table.lastrec;) {
    const uint32_t count = run_from(table, done + 1, std::min<uint32_t>(table.lastrec - done, kBatchBytes / size));
    if (!read_batch(table, done + 1, std::span(blanks_from).first(count), batch.get())) return false;
    uint32_t kept = 0;
    for (uint32_t place = 0; place < count; ++place) {
      char* record = batch.get() + place * size;
      if (++done % iPackEventStep == 0) vgs_process_events_ms(kEventLimitMs);
      if (*record == kDeletedMark) continue;
      if (!copy_memos(table, fresh, record)) return false;
      // A copied memo has its new block number in the record, which stays in this place too when the record moves.
      if (has_memo_files(fresh)) blanks_from[place] = TrimmedRecords::kNoBlanksKnown;
      std::memmove(batch.get() + kept * size, record, size);
      blanks_from[kept++] = blanks_from[place];
    }
    if (!write_batch(fresh, kept, batch.get())) return false;
  }
  return table.stat.open;
}

}  // namespace dv
