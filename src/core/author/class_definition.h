// What the class builder collects, and what it derives from that. For core/author/ alone.
#pragma once

#include <deque>

#include "core/author/class.h"

namespace dv {

struct Member {
  std::string name;
  MemberKind kind;
  Body body;
  int parameters = 0;
  const ClassDefinition* owner = nullptr;
  std::string frame_name;  // "class:member_me"
};

struct InstanceVariable {
  std::string name;
  Type type;
  Literal initial;
  bool exported;
  int level = 0;
  int element = kNotFound;
};

struct PropertySlot {
  std::string name;
  int level = 0;
  int element = kNotFound;
  int storage = kNotFound;
  int access = kNotFound;
  int assign = kNotFound;
};

// Lives for the whole run.
struct ClassDefinition {
  // As declared.
  std::string name;
  std::string public_name;
  char letter = '\0';
  const ClassDefinition* parent = nullptr;
  std::deque<Member> own_members;
  std::vector<InstanceVariable> own_variables;
  std::vector<std::string> leading_methods;  // each sits ahead of the ACCESS and ASSIGN of its name

  // With all that is inherited.
  int level = 0;
  int element_count = kFirstVariableElement;
  std::vector<const Member*> slots;
  std::vector<InstanceVariable> variables;
  std::vector<PropertySlot> properties;
  xObject descriptor;
  Static method_table;
};

// Derives the second half from the first.
void lay_out(ClassDefinition& definition);

Value value_of(const Literal& literal);

}  // namespace dv
