// The messages through which the rest of the driver keeps the orders up and moves along the controlling one.
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/engine/index/maintenance.h"
#include "db/engine/index/navigation.h"
#include "db/engine/lock/internal_lock.h"

namespace dv {
namespace {

bool reread_header(const OrderLink& order) {
  if (order && !order->file.diIdxReadHd()) order->is_sound();
  return order != nullptr;
}

// False also when the table has had to give its orders up for a key that one of them could not take.
bool change_keys(DbfIdxState& table, void (*change)(DbfIdxState&)) {
  if (table.stat.read_only) return false;
  const WriteLock lock(table, kIndexOperation);
  const int orders = table.index_count;
  if (lock) change(table);
  return lock && table.index_count == orders;
}

// indexsynchronize(nMode)
Value indexsynchronize(DbfIdxState& table, Args args) {
  if (table.index_count == 0 || !args.is_numeric(0)) return false;
  const auto mode = static_cast<IndexSync>(args.integer(0));
  if (mode == IndexSync::appended) return change_keys(table, add_keys_of_new_record), true;
  if (mode == IndexSync::capture_old_keys) return capture_old_keys(table), true;
  store_held_keys(table);
  const ReadLock lock(table, kIndexOperation);
  if (mode == IndexSync::reread_current) return reread_header(controlling_order(table));
  if (mode == IndexSync::reread_all) {
    for (int number = 1; number <= table.index_count; ++number) reread_header(order_at(table, number));
  }
  return true;
}

Value indexappend(DbfIdxState& table, Args) {
  if (table.index_count == 0 || table.stat.read_only) return false;
  synchronize_indexes(table, IndexSync::appended);
  return true;
}

Value indexreplace(DbfIdxState& table, Args) { return change_keys(table, replace_keys); }

// The controlling order, up to date and safe from other processes for a scope. Without one that has keys, the table is
// put at EOF.
class [[nodiscard]] OrderInUse : Pinned {
 public:
  explicit OrderInUse(DbfIdxState& table) : lock_(table, kIndexOperation) {
    store_held_keys(table);
    order_ = controlling_order(table);
    if (order_ && order_->prepare() && !order_->file.is_empty()) return;
    order_.reset();
    run_off_end(table);
  }

  explicit operator bool() const { return order_ != nullptr; }
  IndexDescriptor& operator*() const { return *order_; }

 private:
  ReadLock lock_;
  OrderLink order_;
};

template <bool (*go)(IndexDescriptor&)>
Value go_to_edge(DbfIdxState& table, Args) {
  const OrderInUse order(table);
  if (order) go(*order);
  return static_cast<bool>(order);
}

// indexseek(xKey, lSoft)
Value indexseek(DbfIdxState& table, Args args) {
  const OrderInUse order(table);
  if (!order) return false;
  const KeyFormat& keys = (*order).file.keys();
  if (keys.accepts(args[0])) return diIdxSeek(*order, args[0], args[1].is_true());
  run_off_end(table);
  return table.fail("Seek()", Err::developer_warning,
                    format("type mismatch: '%c' <> '%c'", letter(args[0].type()), letter(keys.type())));
}

// indexseekeval(bMatches)
Value indexseekeval(DbfIdxState& table, Args args) {
  const OrderInUse order(table);
  if (!order) return false;
  if (args[0].is_block()) return diIdxSeekEval(*order, args[0]);
  run_off_end(table);
  return table.fail("SeekEval()", Err::argument_type, "block expected");
}

// The step that runs into an end counts. A record that is not in the order starts from where its key would be.
int skip_entries(IndexDescriptor& order, int n) {
  DbfIdxState& table = order.table;
  if (table.recno > table.lastrec) table.eof = true;
  diIdxUpdatePos(order);
  table.bof = false;
  int moved = 0;
  for (; moved < n && !table.eof; ++moved) diIdxSkipForwards(order);
  for (; moved > n && !table.bof; --moved) table.eof ? diIdxGoBottom(order) : diIdxSkipBackwards(order);
  return moved;
}

// indexskip(nCount): how many entries it moved.
Value indexskip(DbfIdxState& table, Args args) {
  const int n = args.integer_or(0, 0);
  if (const OrderInUse order(table); order) return skip_entries(*order, n);
  table.bof |= n < 0;
  return 0;
}

// indexkeycompare(xKey): negative, 0 or positive, as the key stands to the current entry.
Value indexkeycompare(DbfIdxState& table, Args args) {
  const OrderLink order = controlling_order(table);
  if (!order || !order->cursor.is_on_entry()) return 0;
  const KeyFormat& keys = order->file.keys();
  return keys.accepts(args[0]) ? keys.compare(keys.sought(args[0]), order->cursor.entry().key) : 1;
}

}  // namespace

void add_index_messages(Class& c) {
  add_task<"indexsynchronize", indexsynchronize>(c);
  add_task<"indexappend", indexappend>(c);
  add_task<"indexreplace", indexreplace>(c);
  add_task<"indexgotop", go_to_edge<diIdxGoTop>>(c);
  add_task<"indexgobottom", go_to_edge<diIdxGoBottom>>(c);
  add_task<"indexseek", indexseek>(c);
  add_task<"indexseekeval", indexseekeval>(c);
  add_task<"indexskip", indexskip>(c);
  add_task<"indexkeycompare", indexkeycompare>(c);
}

}  // namespace dv
