#include "builtins/debug/member_rows.h"

#include <algorithm>

#include "core/runtime.h"

namespace dv {
namespace {

// Counted from 0; null when there is none.
DVvar* element_of(const DVvar* holder, int index) {
  const ARR_HEAD* head = holder && has_head(holder->VAR_TYPE) ? holder->head() : nullptr;
  return head && index >= 0 && index < head->ARR_DIM ? head->ARR_BUFF[index] : nullptr;
}

DVvar* value_for(const ClassRecord& record, Value object) {
  if (is_variable(record.kind())) return element_of(object, record.iPosition);
  if (!has_slot(record.kind())) return nullptr;
  DVvar* block = element_of(element_of(object, kMethodTableElement), record.iPosition);
  return block && is_block(block->VAR_TYPE) ? block : nullptr;
}

std::string owner_of(const ClassRecord& record, xObject::Records chain) {
  return record.iLevel >= 0 && record.iLevel < std::ssize(chain) ? chain[record.iLevel].pacName : "";
}

// Only exported variables have a record among the instances.
bool is_listed(const ClassRecord& variable, xObject::Records instances) {
  return std::ranges::any_of(instances, [&](const ClassRecord& record) {
    return record.iWhat == variable.iWhat && record.pacName == variable.pacName;
  });
}

}  // namespace

MemberRows member_rows(Value object, bool traced) {
  if (!object.is_object()) return {};
  if (traced) trace_object(*object.record());
  const xObject& descriptor = descriptor_of(object);
  MemberRows rows;
  for (const ClassRecord& record : descriptor.chain()) {
    rows.push_back({record.pacName, MemberRow::kClass, record.pacAlias, record.iWhat});
  }

  // A property has a record among the instances and one among the members; the later one knows the slot.
  const auto add = [&](const ClassRecord& record) {
    std::erase_if(rows, [&](const MemberRow& row) {
      return row.kind == record.kind() && row.level == record.iLevel && row.name == record.pacName;
    });
    rows.push_back({record.pacName, record.kind(), owner_of(record, descriptor.chain()), record.iLevel,
                    value_for(record, object)});
  };
  for (const ClassRecord& record : xObject::Records(descriptor.records).subspan(descriptor.header().iWhat)) add(record);
  for (const ClassRecord& variable : descriptor.variables) {
    if (!is_listed(variable, descriptor.instances())) add(variable);
  }
  if (traced) trace("\nvObj:returning array of %zu elements\n", rows.size());
  return rows;
}

Value rows_as_array(const MemberRows& rows, bool with_address) {
  const Value array = make_array();
  for (const MemberRow& row : rows) {
    const TemporaryScope temporaries;
    const Value address = with_address && row.value ? make_pointer(row.value) : Value();
    array.append(array_of(row.name, row.kind_text(), row.owner, row.level, snapshot(row.value), address));
  }
  return array;
}

}  // namespace dv
