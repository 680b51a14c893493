// PUBLIC and PRIVATE variables by name.
#pragma once

#include "core/author/value.h"
#include "core/link/descriptor.h"
#include "core/variable/symbols.h"

namespace dv {

// The current binding. Reading an undeclared one through an assignment or a call raises 307; assigning to it makes a
// PRIVATE.
Var variable(Name name);
bool is_declared(Name name);

Var declare_public(Name name);                                         // .F. when it is new
Var declare_private(Name name);                                        // NIL, until the current frame ends
Var declare_protected(Name name, Value value, Type type = Type::nil);  // a PUBLIC that CLEAR MEMORY keeps
Var declare_constant(Name name, Value value);

// A name that the start-up linker resolves once. Define it at namespace scope.
class Symbol {
 public:
  explicit Symbol(const char* name) : descriptor_(Descriptor::Kind::symbol, name, &index_) {}

  const char* name() const { return descriptor_.name; }
  int index() const { return index_; }
  Var variable() const;
  // The field when the current work area has one of this name. Inline: a condition may read it for every record.
  Var field_or_variable() const { return Var(vgs_getvar(index_)); }

 private:
  int index_ = 0;
  Descriptor descriptor_;
};

}  // namespace dv
