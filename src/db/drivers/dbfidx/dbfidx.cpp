#include "db/drivers/dbfidx/dbfidx.h"

#include "core/object/name_cache.h"
#include "db/drivers/dataserver.h"
#include "db/drivers/dbfidx/direct.h"
#include "db/drivers/dbfidx/operations.h"
#include "db/drivers/driver_error.h"

namespace dv {
namespace {

constexpr Ivar kState{"pxself"};

[[gnu::cold]] DbfIdxState& new_state(Value driver) {
  driver_hooks.raise = diRuntimeError;
  auto* table = new DbfIdxState(driver);
  set_pvar(driver[kState], table);
  return *table;
}

// A program may also send this itself, even from within another message, which still needs the state.
Value axit(Args args) {
  Var slot = args[0][kState];
  if (slot.type() != Type::pointer) return {};
  auto* table = static_cast<DbfIdxState*>(slot->payload.pointer);
  close_table(*table);
  if (table->links > 0) return {};
  slot = Value();
  delete table;
  return {};
}

// Out of the way of state_slot, as new_state is.
[[gnu::cold]] Value find_state_slot(Value driver, const xObject& driver_class) {
  const Value slot = driver[kState];
  const int element = cached_variable(kState, driver_class);
  last_state_element = {element == kNotFound ? nullptr : &driver_class, element};
  return slot;
}

// `driver[kState]`.
Value state_slot(Value driver) {
  const xObject& driver_class = descriptor_of(driver);
  if (&driver_class == last_state_element.driver_class && last_state_element.element < driver->head()->ARR_DIM) {
    return driver->head()->ARR_BUFF[last_state_element.element];
  }
  return find_state_slot(driver, driver_class);
}

}  // namespace

DbfIdxState& find_table_state(Value driver) {
  const Value slot = state_slot(driver);
  return slot.type() == Type::pointer ? *static_cast<DbfIdxState*>(slot->payload.pointer) : new_state(driver);
}

DbfIdxState* find_table(Value driver) { return driver.is_a("dbfidx") ? &table_of(driver) : nullptr; }

// DBFIDXNEW([cFile], [lShared], [lReadOnly], [cDriver], NIL, [lNewArea]): a driver, with that table open.
DV_CLASS(dbfidx, dbfidxnew) {
  c.parent(kDataServer).variable(kState).method("axit", axit);
  add_task_messages(c);
  add_error_messages(c);
  add_opening(c);
  add_closing(c);
  add_creation(c);
  add_properties(c);
  add_navigation(c);
  add_conditions(c);
  add_field_access(c);
  add_record_changes(c);
  add_locking(c);
  add_information(c);
  add_packing(c);
  add_walk(c);
  add_record_sets(c);
  add_transfers(c);
  add_index_messages(c);
  add_order_building(c);
  add_order_list(c);
  add_order_information(c);
  add_seeking(c);
  add_relations(c);
  add_field_sets(c);
  add_keyed_commands(c);
}

const CommonDriverMembers* common_members_of(Value driver) {
  if (!dv_class_dbfidx.made(driver)) return nullptr;
  if (plain_state_element == kNotFound) plain_state_element = cached_variable(kState, descriptor_of(driver));
  return &common_driver_members;
}

}  // namespace dv
