// Slot and element numbers, the descriptor and the method table of a class.
#include <algorithm>
#include <tuple>

#include "core/author/class_definition.h"
#include "core/value/block.h"

namespace dv {
namespace {

class MemberRoutine final : public Routine {
 public:
  explicit MemberRoutine(const Member& member) : member_(member) {}
  DVvar* run(int argc, DVvar** argv, DVvar**) const override { return member_.body.run(member_, {argc, argv}); }

 private:
  const Member& member_;
};

int rank(MemberKind kind) { return kind == MemberKind::access ? 0 : kind == MemberKind::assign ? 1 : 2; }

// Among the members of one name.
int slot_rank(const ClassDefinition& c, const Member& member) {
  const bool leads = member.kind == MemberKind::method && std::find(c.leading_methods.begin(), c.leading_methods.end(),
                                                                    member.name) != c.leading_methods.end();
  return leads ? -1 : rank(member.kind);
}

template <class Items>
auto* find_named(Items& items, const std::string& name) {
  const auto found = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.name == name; });
  return found == items.end() ? nullptr : &*found;
}

// An overridden implementation moves behind the slot of its successor, so the first match is the most derived.
int slot_of(const ClassDefinition& c, const std::string& name, MemberKind kind) {
  const auto found = std::find_if(c.slots.begin(), c.slots.end(),
                                  [&](const Member* member) { return member->kind == kind && member->name == name; });
  return found == c.slots.end() ? kNotFound : static_cast<int>(found - c.slots.begin());
}

void inherit(ClassDefinition& c) {
  if (c.letter == '\0') c.letter = c.parent ? c.parent->letter : 'U';
  if (!c.parent) return;
  c.level = c.parent->level + 1;
  c.element_count = c.parent->element_count;
  c.slots = c.parent->slots;
  c.variables = c.parent->variables;
  c.properties = c.parent->properties;
}

void number_slots(ClassDefinition& c) {
  std::vector<const Member*> appended;
  for (const Member& member : c.own_members) {
    const int slot = slot_of(c, member.name, member.kind);
    appended.push_back(slot == kNotFound ? &member : std::exchange(c.slots[slot], &member));
  }
  std::sort(appended.begin(), appended.end(), [&c](const Member* a, const Member* b) {
    return std::tuple(std::string_view(a->name), slot_rank(c, *a)) <
           std::tuple(std::string_view(b->name), slot_rank(c, *b));
  });
  c.slots.insert(c.slots.end(), appended.begin(), appended.end());
}

void add_own_names(ClassDefinition& c) {
  for (const Member& member : c.own_members) {
    if (member.kind == MemberKind::method || find_named(c.properties, member.name)) continue;
    c.properties.push_back({member.name, c.level});
  }
  for (InstanceVariable variable : c.own_variables) {
    InstanceVariable* known = find_named(c.variables, variable.name);
    variable.level = known ? known->level : c.level;
    variable.element = known ? known->element : kNotFound;
    (known ? *known : c.variables.emplace_back()) = variable;
  }
}

// New names are numbered in their order; the storage of properties comes last.
void number_elements(ClassDefinition& c) {
  std::vector<std::tuple<bool, std::string_view, int*>> fresh;
  for (PropertySlot& property : c.properties) {
    if (property.element == kNotFound) fresh.emplace_back(false, property.name, &property.element);
  }
  for (InstanceVariable& variable : c.variables) {
    const bool is_storage = find_named(c.properties, variable.name) != nullptr;
    if (variable.element == kNotFound) fresh.emplace_back(is_storage, variable.name, &variable.element);
  }
  std::sort(fresh.begin(), fresh.end());
  for (const auto& entry : fresh) *std::get<int*>(entry) = c.element_count++;
}

void connect_properties(ClassDefinition& c) {
  for (PropertySlot& property : c.properties) {
    const InstanceVariable* storage = find_named(c.variables, property.name);
    property.storage = storage ? storage->element : kNotFound;
    property.access = slot_of(c, property.name, MemberKind::access);
    property.assign = slot_of(c, property.name, MemberKind::assign);
  }
}

ClassRecord record(const std::string& name, int position, int level, MemberKind kind) {
  return {name, "", position, level, static_cast<int>(kind)};
}

ClassRecord record(const InstanceVariable& variable) {
  return record(variable.name, variable.element, variable.level,
                variable.exported ? MemberKind::exported : MemberKind::hidden);
}

std::vector<ClassRecord> sorted(std::vector<ClassRecord> records) {
  std::sort(records.begin(), records.end(), [](const ClassRecord& a, const ClassRecord& b) {
    return std::tuple(std::string_view(a.pacName), a.iLevel, rank(a.kind())) <
           std::tuple(std::string_view(b.pacName), b.iLevel, rank(b.kind()));
  });
  return records;
}

std::vector<ClassRecord> instance_records(const ClassDefinition& c) {
  std::vector<ClassRecord> records;
  for (const PropertySlot& property : c.properties) {
    const MemberKind kind = property.access == kNotFound ? MemberKind::assign : MemberKind::access;
    records.push_back(record(property.name, property.element, property.level, kind));
  }
  for (const InstanceVariable& variable : c.variables) {
    if (variable.exported && !find_named(c.properties, variable.name)) records.push_back(record(variable));
  }
  return sorted(std::move(records));
}

std::vector<ClassRecord> member_records(const ClassDefinition& c) {
  std::vector<ClassRecord> records;
  for (const Member* member : c.slots) {
    records.push_back(record(member->name, static_cast<int>(records.size()), member->owner->level, member->kind));
  }
  return sorted(std::move(records));
}

void describe(ClassDefinition& c) {
  const std::vector<ClassRecord> instances = instance_records(c);
  const std::vector<ClassRecord> members = member_records(c);
  const int instance_count = static_cast<int>(instances.size());
  const int member_count = static_cast<int>(members.size());

  std::vector<ClassRecord>& records = c.descriptor.records;
  records.push_back({c.name, c.public_name, instance_count, member_count, c.level});
  for (const ClassDefinition* above = c.parent; above; above = above->parent) {
    records.push_back({above->name, above->public_name, 0, 0, above->level});
  }
  records.push_back({std::string(1, c.letter), "", instance_count, member_count, c.level + 2});
  std::reverse(records.begin(), records.end());
  records.insert(records.end(), instances.begin(), instances.end());
  records.insert(records.end(), members.begin(), members.end());
  records.push_back({std::string(kEndRecordName)});
  for (const InstanceVariable& variable : c.variables) c.descriptor.variables.push_back(record(variable));
}

void build_method_table(ClassDefinition& c) {
  cscrearr(c.method_table, static_cast<int>(c.slots.size()), Fill::nil);
  int slot = 0;
  for (const Member* member : c.slots) {
    set_bvar_arr(c.method_table, slot++, std::make_unique<MemberRoutine>(*member), member->parameters);
  }
}

}  // namespace

void lay_out(ClassDefinition& definition) {
  inherit(definition);
  number_slots(definition);
  add_own_names(definition);
  number_elements(definition);
  connect_properties(definition);
  describe(definition);
  build_method_table(definition);
}

}  // namespace dv
