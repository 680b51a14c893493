// An open index of a table. Errors, key expressions and filters run arbitrary code, which may close it: hold it through
// an OrderLink, and it stays there with a file that refuses every call.
//
// An order that turns out damaged or out of step is reported once. The table then gives up all its orders and goes on
// in natural order; their files stay open until they are closed or rebuilt.
#pragma once

#include <memory>
#include <optional>

#include "core/trace/trace.h"
#include "db/engine/index/cursor.h"
#include "db/engine/index/expressions.h"

namespace dv {

inline constexpr TraceBits kTraceIndexes = mask1(0x800000);
inline constexpr const char* kIndexOperation = "IndexMethod";

class IndexDescriptor final : public OpenIndex, Pinned {
 public:
  IndexDescriptor(DbfIdxState& owner, IndexFile opened, std::string_view name);

  const std::string& path() const override { return acIdxName; }
  bool stamp(uint8_t write_counter, bool counted_writes) override;
  bool write_header() override;
  void expect_change() override { file.mark_for_changes(); }
  bool expect_rebuild() override;
  bool sync() override { return file.data().sync(); }
  void close() override;

  bool is_open() const { return file.data().is_open(); }
  bool is_kept_up() const { return is_open() && table.index_count > 0; }
  // Of equal keys, only the first is shown.
  bool hides_duplicates() const;
  bool has_condition() const { return bFor.is_block(); }
  uint8_t DiIdxStat() const;

  // The key of the current record. Nothing after an error. A key or condition that does what the text of a file may
  // not has the table give up its orders, as a damaged one does.
  std::optional<std::string> diIdxEvalKeyExp();
  // Whether the current record belongs to the order.
  bool meets_condition();

  // False when the file has a fault, which is reported unless it was before.
  bool is_sound();
  // Reports what is pending and takes in the changes of others. False when the order cannot be used.
  bool prepare();
  void report_missing_key(uint32_t record, SourceLine where = SourceLine::here());

  DbfIdxState& table;
  IndexFile file;
  IndexCursor cursor{file};
  const std::string acIdxName, acOrderName;
  const uint16_t usOpenIdxWrCnt;
  KeyExpression key;
  Held bFor, bKeyFilter;

  // Of the table's `pending_key_record`: what it had before its change, or what is held back after its append.
  std::optional<std::string> vOldKey;
  bool vOldFor = false;

  bool fault_reported = false;

 private:
  bool refused_since(int refusals);

  std::optional<uint8_t> counter_at_open_;  // the table's, until it changes or this process writes
};

using OrderLink = std::shared_ptr<IndexDescriptor>;

// The order of that number, from 1, or null.
OrderLink order_at(const DbfIdxState& table, int number);
inline OrderLink controlling_order(const DbfIdxState& table) { return order_at(table, table.order); }

// What an open does about an index that this process has open already.
inline WhenOpen index_open_kind = WhenOpen::accept;

// Null after a failure, which is reported unless the file is missing. The caller lists the order in the table, whose
// internal lock it holds. An order is exclusive when its table is; `lock_exclusively` only chooses the file's lock.
OrderLink diIdxOpen(DbfIdxState& table, std::string_view file_name, bool lock_exclusively, std::string_view order_name);

// Takes the lock that an open order holds on its file for as long as it is open. False after error 902.
bool lock_index_file(const DataFile& file, bool exclusively);

// From now on the table is in natural order and keeps none of its orders up.
void give_up_orders(DbfIdxState& table);

// Raises the error that belongs to the fault of a file. A damaged page asks for a rebuild.
void report_index_fault(DbfIdxState& table, const IndexFile& file, const std::string& path,
                        SourceLine where = SourceLine::here());

// Notes in the table's `index_error` what the counters and the size of an order give away.
void diIdxCheckSync(IndexDescriptor& order);
// Where the counters leave doubt, reads the whole order against the table: an order that does not hold what the table
// does is noted as out of step, to be rebuilt before it is used. The table's record is left to the caller to settle.
void diIdxVerify(IndexDescriptor& order);
// Reads every page of the tree and notes an order whose pages are damaged or out of place as out of step, answering
// false. For the integrity check, which reads the whole file: the moves and seeks check only the pages that they enter.
bool diIdxCheckTree(IndexDescriptor& order);
// Reports and clears that note.
void diIdxReportError(DbfIdxState& table, SourceLine where = SourceLine::here());
// Traces the counters of the controlling order, and answers what they show.
IndexError diIdxOutOfSync(DbfIdxState& table, SourceLine where = SourceLine::here());

}  // namespace dv
