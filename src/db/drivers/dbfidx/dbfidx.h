// `dbfidx`, the driver of DBF tables. Each file of this folder adds its messages to the class:
//
//   Value recsize(DbfIdxState& table, Args) { return table.usRecSize; }
//   Value gotop(DbfIdxState& table, Args) { ... }
//
//   void add_navigation(Class& c) {                 // declared below and called in dbfidx.cpp
//     c.access("recsize", on_table<recsize>);
//     add_task<"gotop", gotop>(c);                  // a method that runs in the task protocol
//   }
#pragma once

#include <algorithm>
#include <optional>

#include "core/object/descriptor.h"
#include "core/runtime.h"
#include "db/drivers/dbfidx/task.h"
#include "db/engine/table/record_store.h"
#include "db/engine/table/state.h"

namespace dv {

inline constexpr const char* kDbfIdxDriver = "DBFIDX";

// The element of the state in the driver class asked about last, since a program mostly has tables of one driver
// class.
struct StateElement {
  const xObject* driver_class = nullptr;
  int element = kNotFound;
};
inline StateElement last_state_element;

// The state of a dbfidx object; a closed one when it has no table.
DbfIdxState& find_table_state(Value driver);
// The state in the driver's element `element`, where that element holds one; else null.
inline DbfIdxState* state_in_element(Value driver, int element) {
  // kNotFound, as a count, lies past any element.
  if (static_cast<uint32_t>(element) >= static_cast<uint32_t>(driver->head()->ARR_DIM)) return nullptr;
  const DVvar* slot = driver->head()->ARR_BUFF[element];
  return slot && slot->VAR_TYPE == Type::pointer ? static_cast<DbfIdxState*>(slot->payload.pointer) : nullptr;
}
// The same as find_table_state, with the state of a driver of the class asked about last found in place: every
// message asks for it.
inline DbfIdxState& table_of(Value driver) {
  const StateElement& last = last_state_element;
  DbfIdxState* const state =
      &descriptor_of(driver) == last.driver_class ? state_in_element(driver, last.element) : nullptr;
  return state ? *state : find_table_state(driver);
}
// Null for any other value.
DbfIdxState* find_table(Value driver);

// The element of the state in the class dbfidx itself, known once a driver of that class has been given an area.
inline int plain_state_element = kNotFound;
// The state where a driver of the class dbfidx itself keeps it, or null, for a caller that finds it otherwise out of
// line.
inline DbfIdxState* plain_state_of(Value driver) { return state_in_element(driver, plain_state_element); }
// table_of for a driver of the class dbfidx itself, as the direct members of direct.h are given one: the class need
// not be looked at, since an object's class does not change.
inline DbfIdxState& plain_table_of(Value driver) {
  DbfIdxState* const state = plain_state_of(driver);
  return state ? *state : find_table_state(driver);
}

// The body of a member. Its arguments lack self: the first, and the value of an ASSIGN, is `args[0]`.
using TableMember = Value (*)(DbfIdxState& table, Args args);

// A member that runs outside the task protocol.
template <TableMember body>
Value on_table(Args args) {
  DbfIdxState& table = table_of(args[0]);
  const TableLink link(table);
  return body(table, args.from(1));
}

template <size_t N>
struct MessageName {
  consteval MessageName(const char (&literal)[N]) { std::copy_n(literal, N, text); }
  char text[N];
};

template <MessageName name, TableMember body>
Value as_task(Args args) {
  DbfIdxState& table = table_of(args[0]);
  return run_task(table, name.text, [&] { return body(table, args.from(1)); });
}

template <MessageName name, TableMember body>
void add_task(Class& c) {
  c.method(name.text, as_task<name, body>);
}

// GatheredWrites for a command that appends records, and knows only a driver object, which may be of any class.
class [[nodiscard]] GatheredCommand {
 public:
  explicit GatheredCommand(Value driver) {
    if (DbfIdxState* table = find_table(driver)) writes_.emplace(*table);
  }
  bool finish() { return !writes_ || writes_->finish_appending(); }

 private:
  std::optional<GatheredWrites> writes_;
};

void add_task_messages(Class& c);
void add_opening(Class& c);
void add_closing(Class& c);
void add_creation(Class& c);
void add_properties(Class& c);
void add_navigation(Class& c);
void add_conditions(Class& c);
void add_field_access(Class& c);
void add_record_changes(Class& c);
void add_locking(Class& c);
void add_information(Class& c);
void add_packing(Class& c);
void add_walk(Class& c);
void add_record_sets(Class& c);
void add_transfers(Class& c);
void add_index_messages(Class& c);
void add_order_building(Class& c);
void add_order_list(Class& c);
void add_order_information(Class& c);
void add_seeking(Class& c);
void add_relations(Class& c);
void add_field_sets(Class& c);
void add_keyed_commands(Class& c);
void add_error_messages(Class& c);

}  // namespace dv
