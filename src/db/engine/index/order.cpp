#include "db/engine/index/order.h"

#include "core/eval/evaluator.h"
#include "core/file/transfer.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "db/engine/index/tree_bounds.h"
#include "db/engine/table/records.h"

namespace dv {
namespace {

constexpr size_t kMaxOrderName = 14;
constexpr const char* kSourceName = "dxindex";

std::string whereabouts(const DbfIdxState& table, int order, const std::string& key, const std::string& path) {
  return format("WA alias '%s', order # %d;key = %s;index = '%s'", table.acAlias.c_str(), order, key.c_str(),
                path.c_str());
}

std::string whereabouts(const IndexDescriptor& order, const std::string& key) {
  return whereabouts(order.table, order.table.order, key, order.path());
}

constexpr const char* kAskForRebuild = ";  Note: REINDEX required";

void report_out_of_step(DbfIdxState& table, SourceLine where) {
  const auto& order =
      static_cast<const IndexDescriptor&>(table.faulty_index ? *table.faulty_index : *table.papIdx[table.order - 1]);
  std::string text;
  if (const uint32_t keys = order.file.header.ulKeyCnt; table.faulty_index && keys != table.lastrec) {
    text = format("Reason: database = %u records, index = %u keys;", table.lastrec, keys);
  }
  text += format("Index error in %s/%d;%s%s", kSourceName, where.line,
                 whereabouts(order, std::string(order.file.texts().acKeyExp())).c_str(), kAskForRebuild);
  give_up_orders(table);
  table.fail(kIndexOperation, Err::index_corrupted, text, ErrorKind::fatal);
}

}  // namespace

IndexDescriptor::IndexDescriptor(DbfIdxState& owner, IndexFile opened, std::string_view name)
    : table(owner),
      file(std::move(opened)),
      acIdxName(file.data().path()),
      acOrderName((name.empty() ? acIdxName : name).substr(0, kMaxOrderName)),
      usOpenIdxWrCnt(file.header.usIdxWrCnt),
      key(owner, file.texts().acKeyExp(), acIdxName),
      counter_at_open_(owner.pucHdr.write_counter()) {
  if (key.has_exact_numbers(file.keys())) file.take_numbers_as_exact();
}

// Reading alone must not pass an order that has missed writes as being in step: without writes of its own, only a
// counter that has moved since the open shows that the order is in step with what others wrote. Own writes always
// stamp, since the counter wraps and they can bring it back to its value at the open.
bool IndexDescriptor::stamp(uint8_t write_counter, bool counted_writes) {
  if (table.stat.read_only) return true;
  if (counted_writes || counter_at_open_ != write_counter) counter_at_open_.reset();
  if (!counter_at_open_ && file.diIdxReadHd()) file.header.ucDbfWrCnt = write_counter;
  return write_header();
}

// The texts never change, and the prefix of a shared index is in the file after every change.
bool IndexDescriptor::write_header() {
  if (!table.stat.read_only) file.diIdxWriteHd();
  return is_sound();
}

bool IndexDescriptor::expect_rebuild() {
  if (!is_open() || table.stat.read_only) return true;
  platform::Status marked = file.mark_as_suspect();
  if (marked) marked = vgsSyncFile(file.data().handle());
  if (marked) return true;
  file.data().report_write(file.data().handle().size().value_or(0), 1, marked.error(), "write_fil_idx()");
  return false;
}

void IndexDescriptor::close() {
  if (!is_open()) return;
  if (table.faulty_index == this) {
    table.faulty_index = nullptr;
    table.index_error = IndexError::none;
  }
  synchronize_indexes(table, IndexSync::flush);
  if (write_header()) {
    sync();
  } else if (file.may_be_half_changed()) {
    (void)file.mark_as_suspect();  // again: the disk may have room by now
  }
  cursor.reset();
  file.fail({IndexFault::closed});
  diCloseFile(file.data());
}

bool IndexDescriptor::hides_duplicates() const {
  return (file.header.ucStat & kUniqueOrder) != 0 && !flags.index_check;
}

uint8_t IndexDescriptor::DiIdxStat() const {
  enum : uint8_t { kOpen = 0x01, kReadOnly = 0x10, kExclusive = 0x20, kWritten = 0x80 };
  const int access = table.stat.read_only ? kReadOnly : file.is_exclusive() ? kExclusive : 0;
  return static_cast<uint8_t>(kOpen | access | (file.has_written_pages() ? kWritten : 0));
}

bool IndexDescriptor::refused_since(int refusals) {
  if (refusals_in_files() == refusals) return false;
  give_up_orders(table);
  return true;
}

bool IndexDescriptor::meets_condition() {
  const int refusals = refusals_in_files();
  const bool passes = meets(table, bFor);
  return !refused_since(refusals) && passes;
}

std::optional<std::string> IndexDescriptor::diIdxEvalKeyExp() {
  const KeyFormat& keys = file.keys();
  if (const auto text = key.stored_text(keys)) return std::string(*text);
  const TemporaryScope temporaries;
  const int refusals = refusals_in_files();
  const Value value = key.value();
  if (refused_since(refusals)) return std::nullopt;
  if (!keys.accepts(value)) {
    table.fail(kIndexOperation, Err::illegal_type, key_mismatch_text(value, keys, path()), ErrorKind::internal);
    return std::nullopt;
  }
  std::string stored = keys.blank();
  keys.store(value, stored.data());
  return stored;
}

bool IndexDescriptor::is_sound() {
  if (!file.fault()) return true;
  if (is_open() && !std::exchange(fault_reported, true)) {
    if (file.may_be_half_changed()) (void)file.mark_as_suspect();
    report_index_fault(table, file, path(), SourceLine::here());
  }
  return false;
}

bool IndexDescriptor::prepare() {
  diIdxReportError(table);
  file.diIdxReadHd();
  return is_sound() && is_kept_up() && !file.asks_for_rebuild();
}

void IndexDescriptor::report_missing_key(uint32_t record, SourceLine where) {
  if (has_condition() || table.index_error == IndexError::suppressed) return;
  const std::string shown = "[" + std::string(file.texts().acKeyExp()) + (hides_duplicates() ? "];UNIQUE" : "]");
  table.fail(kIndexOperation, Err::index_corrupted,
             format("Index error in %s/%d;Cannot locate key value for record %u;%s", kSourceName, where.line, record,
                    whereabouts(*this, shown).c_str()));
}

OrderLink order_at(const DbfIdxState& table, int number) {
  if (number < 1 || number > table.index_count) return nullptr;
  return std::static_pointer_cast<IndexDescriptor>(table.papIdx[number - 1]);
}

void give_up_orders(DbfIdxState& table) {
  table.order = table.index_count = 0;
  table.index_error = IndexError::none;
  table.faulty_index = nullptr;
  table.DiNdxOp = IndexSync::flush;
}

// A page that no sound writer makes, or one that the header does not count: what a change that was cut short, by a
// kill or a power loss, leaves as well. The table has the records; the index is rebuilt from them.
void report_damaged_page(DbfIdxState& table, const IndexFile& file, const std::string& path, int order,
                         SourceLine where) {
  const std::string key(file.texts().acKeyExp());
  table.fail(kIndexOperation, Err::index_corrupted,
             format("Reason: damaged page %u;Index error in %s/%d;%s%s", file.fault().page, kSourceName, where.line,
                    whereabouts(table, order, key, path).c_str(), kAskForRebuild),
             ErrorKind::fatal);
}

void report_index_fault(DbfIdxState& table, const IndexFile& file, const std::string& path, SourceLine where) {
  const IndexFault fault = file.fault();
  const int order = table.order;
  give_up_orders(table);
  if (fault.kind == IndexFault::failed_write) {
    file.data().report_write(int64_t{fault.page} * kIndexPageSize, kIndexPageSize, fault.detail, "write_fil_idx()");
  } else if (fault.kind == IndexFault::misused_page) {
    table.fail(kIndexOperation, Err::illegal_value,
               format("internal index error %d for index %s", fault.detail, path.c_str()), ErrorKind::internal);
  } else {
    report_damaged_page(table, file, path, order, where);
  }
}

namespace {

// The counters show that the table was written while the order was not open, or the file's size is not what its header
// says: the order may or may not be in step.
bool leaves_doubt(const IndexDescriptor& order) {
  const uint8_t counter = order.file.header.ucDbfWrCnt;
  return (counter != 0 && counter != order.table.pucHdr.write_counter()) || !order.file.size_agrees();
}

// Whether each entry stands for a distinct record that belongs to the order, with the key that it has now.
bool entries_agree(IndexDescriptor& order) {
  DbfIdxState& table = order.table;
  std::vector<bool> seen(table.lastrec + size_t{1});
  IndexCursor walk(order.file);
  Loop pass;
  uint32_t entries = 0;
  for (bool more = walk.first(); more; more = walk.next()) {
    pass.release_temporaries();
    ++entries;
    const IndexEntry entry = walk.entry();
    if (entry.record == 0 || entry.record > table.lastrec || seen[entry.record]) return false;
    seen[entry.record] = true;
    const std::string stored(entry.key);
    if (!fetch_rec(table, entry.record) || !order.meets_condition()) return false;
    if (order.diIdxEvalKeyExp() != stored) return false;
  }
  // A root that the header names from before the tree grew leads to a part of it only.
  return order.file.fault().kind == IndexFault::none && entries == order.file.header.ulKeyCnt;
}

// The table reports it at the order's first use.
void note_out_of_step(IndexDescriptor& order) {
  order.table.index_error = IndexError::out_of_step;
  order.table.faulty_index = &order;
}

}  // namespace

void diIdxVerify(IndexDescriptor& order) {
  // One that asks for a rebuild is out of step already, and its tree may lead off the end of the file.
  if (!leaves_doubt(order) || order.file.asks_for_rebuild()) return;
  DbfIdxState& table = order.table;
  bool agree = false;
  {
    const QuietErrors quiet;
    const ScopedValue unchecked(table.index_error, IndexError::suppressed);
    agree = entries_agree(order);
  }
  if (agree) return;
  order.file.set_aside_damage();
  note_out_of_step(order);
}

bool diIdxCheckTree(IndexDescriptor& order) {
  IndexFile& file = order.file;
  if (!file.diIdxReadHd() || file.asks_for_rebuild() || check_tree(file)) return true;
  file.set_aside_damage();
  note_out_of_step(order);
  return false;
}

void diIdxCheckSync(IndexDescriptor& order) {
  DbfIdxState& table = order.table;
  const IndexPrefix& header = order.file.header;
  if (table.index_error == IndexError::none && leaves_doubt(order)) table.index_error = IndexError::maybe_corrupted;
  // Marked by a change that stopped half-way, or found damaged, whatever the counts say.
  const bool damaged = order.file.ends_inside_a_page() || order.file.asks_for_rebuild();
  if (!damaged && (order.hides_duplicates() || order.has_condition() || header.ulKeyCnt == table.lastrec)) return;
  note_out_of_step(order);
}

void diIdxReportError(DbfIdxState& table, SourceLine where) {
  if (table.order < 1 || table.order > table.index_count) return;
  if (table.index_error == IndexError::out_of_step) {
    report_out_of_step(table, where);
  } else if (table.index_error == IndexError::maybe_corrupted) {
    table.index_error = IndexError::none;
    table.fail(kIndexOperation, Err::developer_warning, "index may be corrupted in area " + table.acAlias);
  }
}

IndexError diIdxOutOfSync(DbfIdxState& table, SourceLine where) {
  const OrderLink order = controlling_order(table);
  if (!order) return IndexError::none;
  const uint32_t keys = order->file.header.ulKeyCnt;
  trace("%s %s:%d alias=%s idx(%d)=%s WrCount:dbf=%d idx=%d Rec:dbf=%u idx=%u %s\n", vgs_timestr(), where.file_name(),
        where.line, table.acAlias.c_str(), table.order, order->path().c_str(), table.ucWrCntPend, order->usOpenIdxWrCnt,
        table.lastrec, keys, vgsCallstack());
  if (keys != table.lastrec) return IndexError::out_of_step;
  return order->usOpenIdxWrCnt != table.ucWrCntPend ? IndexError::maybe_corrupted : IndexError::none;
}

}  // namespace dv
