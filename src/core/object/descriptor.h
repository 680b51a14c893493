// Class descriptors. An object is an array: element 0 points to its descriptor, element 1 shares the class's method
// table, and the instance variables follow. core/author/class.h builds both.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/value/record.h"

namespace dv {

constexpr int kDescriptorElement = 0;
constexpr int kMethodTableElement = 1;
constexpr int kFirstVariableElement = 2;
constexpr int kNotFound = -1;

enum class MemberKind : char {
  method = 'M',
  access = 'A',
  assign = '=',
  exported = 'E',
  hidden = 'H',
  instance = 'I',
  protected_variable = 'P',
};

// Names are lower case.
//                header           chain         instance         member
//   pacName      class letter     class         variable         message
//   pacAlias     -                public name   -                -
//   iPosition    instance count   (same, last)  element          method slot
//   iLevel       member count     (same, last)  class level      level of the implementing class
//   iWhat        1 + chain size   class level   MemberKind       MemberKind
struct ClassRecord {
  std::string pacName;
  std::string pacAlias;
  int iPosition = 0;
  int iLevel = 0;
  int iWhat = 0;

  MemberKind kind() const { return static_cast<MemberKind>(iWhat); }
};

// Lives for the whole run.
struct xObject {
  // The header, the chain from the root, the instance records by name, the member records by name and level, and the
  // end record, whose iPosition counts the records after it.
  std::vector<ClassRecord> records;
  // Every variable with storage of its own, hidden ones too, as methods reach them.
  std::vector<ClassRecord> variables;

  using Records = std::span<const ClassRecord>;
  const ClassRecord& header() const { return records.front(); }
  Records chain() const { return Records(records).subspan(1, header().iWhat - 1); }
  Records instances() const { return Records(records).subspan(header().iWhat, header().iPosition); }
  Records members() const { return Records(records).subspan(header().iWhat + header().iPosition, header().iLevel); }
  Records after_end() const {
    return Records(records).subspan(header().iWhat + header().iPosition + header().iLevel + 1);
  }

  char class_letter() const { return header().pacName.front(); }
  const std::string& class_name() const { return chain().back().pacName; }
  bool inherits(std::string_view name) const;  // by the name or public name of any class of the chain
};

inline constexpr std::string_view kEndRecordName = "----------";

// The descriptor of a typed empty object: one nameless class.
const xObject& empty_class();

// Never fails: what has no descriptor of its own has the empty one. Inline, because every message asks.
inline const xObject& descriptor_of(const DVvar* object) {
  const ARR_HEAD* head = is_object(object->VAR_TYPE) ? object->head() : nullptr;
  if (!head || head->ARR_DIM < kFirstVariableElement) return empty_class();
  const DVvar* pointer = head->ARR_BUFF[kDescriptorElement];
  return pointer->VAR_TYPE == Type::pointer ? *static_cast<const xObject*>(pointer->payload.pointer) : empty_class();
}

int vgsNameMatch(std::string_view key, std::string_view name, std::string_view alias, size_t limit);

// The element of a visible instance variable or property, or kNotFound.
int vgsLocateInstance(std::string_view name, const xObject& descriptor);

// The slot of a member's most derived implementation, or kNotFound. With `super`, of the nearest one at or below
// `level`. `level` receives that of the implementation.
int vgsLocateMethod(std::string_view name, const xObject& descriptor, MemberKind kind, int& level, bool super);

}  // namespace dv
