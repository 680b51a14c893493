#include "core/author/memvar.h"

#include "core/variable/declarations.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

Var binding(int index) { return Var(symbol_at(index).value); }

}  // namespace

Var variable(Name name) { return binding(intern_symbol(name.text())); }

bool is_declared(Name name) {
  const DVvar* v = vgs_sym_var(name.text());
  return v && v->VAR_STYPE != Mode::undeclared;
}

Var declare_public(Name name) { return binding(vgs_public_default(intern_symbol(name.text()))); }
Var declare_private(Name name) { return binding(vgs_declare_private(intern_symbol(name.text()))); }
Var declare_constant(Name name, Value value) { return binding(csconst(intern_symbol(name.text()), value)); }

Var declare_protected(Name name, Value value, Type type) {
  return binding(csprpubl(intern_symbol(name.text()), value, type));
}

Var Symbol::variable() const { return binding(index_); }

}  // namespace dv
