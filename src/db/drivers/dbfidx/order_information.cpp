// What a program can ask about an order.
#include "core/eval/evaluator.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/info_codes.h"
#include "db/engine/index/maintenance.h"
#include "db/engine/index/navigation.h"
#include "db/engine/lock/internal_lock.h"
#include "db/engine/table/header.h"
#include "db/engine/table/open.h"
#include "db/engine/table/records.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

constexpr const char* kOperation = "OrderInfo()";
constexpr int kNoSuchOrder = -1;

// The order that an optional number means.
OrderLink numbered_order(const DbfIdxState& table, Value number) {
  const int n = number.integer_or(0);
  return order_at(table, n != 0 ? n : table.order);
}

IndexError check(IndexDescriptor& order) {
  DbfIdxState& table = order.table;
  const WriteLock lock(table, "IndexCheck()");
  updat_dbfhdr(table);
  {
    const ScopedValue quiet(table.index_error, IndexError::suppressed);
    synchronize_indexes(table, IndexSync::reread_all);
  }
  const bool whole = diIdxCheckTree(order);
  const ScopedValue own_finding(table.index_error, IndexError::none);
  const ScopedValue own_suspect(table.faulty_index, nullptr);
  diIdxCheckSync(order);
  return whole ? table.index_error : IndexError::out_of_step;
}

// indexcheck([nOrder]): 0 when it is in step with the table, 1 when it may not be, 2 when it is not.
Value indexcheck(DbfIdxState& table, Args args) {
  const OrderLink order = numbered_order(table, args[0]);
  return order ? Value(check(*order)) : Value(kNoSuchOrder);
}

// indexkey([nOrder]): the key expression.
Value indexkey(DbfIdxState& table, Args args) {
  if (table.stat.open && args.has(0) && !args.is_numeric(0)) {
    table.fail("Indexkey()", Err::argument_type, "");
    return task_failed(table, "");
  }
  const OrderLink order = numbered_order(table, args[0]);
  return order ? order->file.texts().acKeyExp() : "";
}

// An order that does not control stays where it last was, for as long as it can.
KeyAndRecord position_in(IndexDescriptor& order) {
  const bool follows_table = controlling_order(order.table).get() == &order || !order.cursor.is_on_entry();
  if (follows_table && order.prepare()) diIdxUpdatePos(order);
  return diIdxCurrentKey(order);
}

Value exchange_key_filter(IndexDescriptor& order, Args replacement) {
  const Value previous = snapshot(order.bKeyFilter);
  if (replacement.count() == 0) return previous;
  Value filter = replacement[0];
  if (filter.is_text()) filter = exp_eval(format("{|__p| __p = %s }", filter.string().c_str()));
  order.bKeyFilter = filter.is_block() ? filter : Value();
  return previous;
}

Value describe(IndexDescriptor& order, int number, OrderInfo code, Args replacement) {
  constexpr size_t kShownWeights = 255;
  using enum OrderInfo;
  const IndexPrefix& header = order.file.header;
  const IndexTexts& texts = order.file.texts();
  switch (code) {
    case condition: return texts.condition();
    case expression: return texts.acKeyExp();
    case position:
    case record: return position_in(order).record;
    case name:
    case bag_name: return with_extension(platform::split_path(order.path()).name, "");
    case number_in_list: return number;
    case path: return order.path();
    case handle: return order.file.data().number();
    case is_descending: return order.file.keys().is_descending();
    case is_conditional: return order.has_condition();
    case key_type: return std::string(1, header.ucKeyType);
    case key_size: return header.ucKeyLen;
    case key_count:
    case keys_included: return header.ulKeyCnt;
    case key_block: return snapshot(order.key.block());
    case key_decimals: return header.ucKeyDec;
    case key_value: return position_in(order).key;
    case is_unique: return (header.ucStat & kUniqueOrder) != 0;
    case orders_in_bag: return 1;
    case table_name: return texts.table_name();
    case check_state: return check(order);
    case key_filter: return exchange_key_filter(order, replacement);
    case write_count: return check(order), header.usIdxWrCnt;
    case page_count: return header.ulHiPg - kFirstTreePage;
    case versions: return format("%d/%d/%d", header.ucType, order.DiIdxStat(), texts.format_copy());
    case remark: return texts.remark();
    case collation: return texts.weights().substr(0, kShownWeights);
    default: return {};
  }
}

bool is_among(OrderInfo code, std::initializer_list<OrderInfo> codes) { return std::ranges::count(codes, code) > 0; }

// The answer without an order.
Value default_answer(OrderInfo code) {
  using enum OrderInfo;
  if (is_among(code,
               {condition, expression, name, bag_name, path, key_type, table_name, versions, remark, collation})) {
    return "";
  }
  if (is_among(code, {position, record, number_in_list, handle, key_size, key_count, keys_included, key_decimals,
                      lock_offset, orders_in_bag, check_state, write_count, page_count})) {
    return kNoSuchOrder;
  }
  return is_among(code, {is_descending, is_conditional, is_unique, has_high_lock, is_custom}) ? Value(false) : Value();
}

// orderinfo(nCode, [xOrder], [cFile], [xNewValue])
Value orderinfo(DbfIdxState& table, Args args) {
  using enum OrderInfo;
  const auto code = static_cast<OrderInfo>(args.integer_or(0, 0));
  if (code == extension) {
    if (args.is_text(1)) table.pcIdxExt = args.text(1);
    return table.pcIdxExt;
  }
  if (is_among(code, {has_high_lock, lock_offset, scope_top, scope_bottom, is_custom})) {
    table.fail(kOperation, Err::developer_warning, "the required option is not supported");
    return default_answer(code);
  }
  const int number = diGetOrderNo(table, args[1], args[2]);
  const OrderLink order = order_at(table, number);
  if (!order) return default_answer(code);
  const WriteLock lock(table, kOperation);
  if (is_among(code, {position, record, key_value, key_count, keys_included, page_count})) {
    store_held_keys(table);
    order->file.diIdxReadHd();
  }
  return describe(*order, number, code, args.from(3));
}

// ([xOrder], [cFile]), of which the file counts first.
template <OrderInfo code>
Value ask(DbfIdxState& table, Args args) {
  return send(table.self(), "orderinfo", code, args[1], args[0]);
}

}  // namespace

void add_order_information(Class& c) {
  add_task<"indexcheck", indexcheck>(c);
  add_task<"indexkey", indexkey>(c);
  add_task<"orderinfo", orderinfo>(c);
  add_task<"orderisunique", ask<OrderInfo::is_unique>>(c);
  add_task<"orderkeycount", ask<OrderInfo::key_count>>(c);
  add_task<"orderkeyno", ask<OrderInfo::position>>(c);
  c.access("indexcheck", on_table<indexcheck>)
      .access("indexkey", on_table<indexkey>)
      .access("orderkeyno", on_table<ask<OrderInfo::position>>)
      .access("orderkeyva", on_table<ask<OrderInfo::key_value>>);
}

}  // namespace dv
