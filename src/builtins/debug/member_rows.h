// An object taken apart for display: one row for each class, instance variable and member.
#pragma once

#include <string>
#include <vector>

#include "core/author/value.h"
#include "core/object/descriptor.h"

namespace dv {

struct MemberRow {
  static constexpr MemberKind kClass{'C'};
  static constexpr MemberKind kEnd{'\0'};

  std::string name;
  MemberKind kind;
  std::string owner;  // of a class, its public name
  int level;
  DVvar* value = nullptr;  // the variable or the member's block; good while the object lives

  std::string kind_text() const { return kind == kEnd ? "" : std::string(1, static_cast<char>(kind)); }
};

using MemberRows = std::vector<MemberRow>;

// The classes from the root, then the rest in the descriptor's order. With `traced`, the object is dumped on standard
// error. What is no object has no rows.
MemberRows member_rows(Value object, bool traced);

// Each row as {cName, cKind, cOwner, nLevel, xValue, pValue | NIL}.
Value rows_as_array(const MemberRows& rows, bool with_address);

inline Value vgsObjInfo(Value object, bool traced, bool with_address) {
  return rows_as_array(member_rows(object, traced), with_address);
}

// Every element of an object and every record of its descriptor, on standard error.
void trace_object(const DVvar& object);

constexpr bool is_variable(MemberKind kind) {
  return kind == MemberKind::exported || kind == MemberKind::hidden || kind == MemberKind::instance ||
         kind == MemberKind::protected_variable;
}

constexpr bool has_slot(MemberKind kind) {
  return kind == MemberKind::method || kind == MemberKind::access || kind == MemberKind::assign;
}

}  // namespace dv
