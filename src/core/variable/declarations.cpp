#include "core/variable/declarations.h"

#include "core/runtime.h"
#include "core/value/contents.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

DVvar* binding_of(int index) { return symbol_at(index).value; }

// Empties a binding that holds no value, whatever type it was declared with, and makes it a plain PUBLIC.
DVvar* reset_to_public(DVvar* v) {
  v->VAR_STYPE = Mode::plain;
  v->level = 0;
  return release_v_cont(v, Type::nil);
}

bool can_release(const varsym& entry) {
  return entry.value && !entry.is_protected && entry.value->VAR_STYPE != Mode::constant &&
         entry.value->VAR_STYPE != Mode::undeclared;
}

// The level stays: with that of the current call, a later PRIVATE at this depth would pass for declared already.
void clear(int index) {
  DVvar* undeclared = cre_var(Mode::undeclared, Type::nil);
  undeclared->symbol = index;
  undeclared->level = binding_of(index)->level;
  del_var(std::exchange(symbol_at(index).value, undeclared));
}

void fix_type(DVvar* v, Type declared) {
  if (declared == Type::nil || same_family(v->VAR_TYPE, declared)) {
    if (v->VAR_STYPE != Mode::constant) v->VAR_STYPE = is_borrowed(v->VAR_STYPE) ? Mode::borrowed_fixed : Mode::fixed;
    return;
  }
  vgs_rte(Err::type_mismatch, format("for PROTECT PUBLIC;var contains %c - requested %c;type remains unchanged",
                                     letter(declared), letter(v->VAR_TYPE)));
}

}  // namespace

int vgs_declare_private(int index) {
  DVvar* v = binding_of(index);
  if (v->level != vgs_call_depth) return push_var(index, cre_var(Mode::plain, Type::nil));
  if (v->VAR_STYPE == Mode::undeclared) v->VAR_STYPE = Mode::plain;
  return index;
}

int vgs_public_default(int index) {
  if (DVvar* v = binding_of(index); v->VAR_STYPE == Mode::undeclared) set_lvar(reset_to_public(v), false);
  return index;
}

int csprpubl(int index, DVvar* value, Type declared) {
  DVvar* v = binding_of(index);
  if (v->is_nil() && v->VAR_STYPE != Mode::constant) {
    reset_to_public(v);
    if (declared != Type::nil) {
      vgsSetFixedEmpty(v, declared);
    } else {
      set_lvar(v, false);
    }
  } else if (v->level == 0) {
    fix_type(v, declared);
  }
  if (binding_of(index)->level == 0) symbol_at(index).is_protected = true;
  if (value) cpy_var(binding_of(index), value);
  return index;
}

int csconst(int index, DVvar* value) {
  DVvar* v = binding_of(index);
  if (v->is_nil() && v->VAR_STYPE != Mode::constant) {
    cpy_var(reset_to_public(v), value)->VAR_STYPE = Mode::constant;
  } else {
    vgs_rte(Err::already_declared, format("'%s' is already declared", symbol_at(index).name));
  }
  return index;
}

void release_var(std::string_view name, bool force) {
  const int index = vgs_sym_lookup(name);
  if (index == kNoSymbol || !can_release(symbol_at(index))) return;
  DVvar* v = binding_of(index);
  if (!force && v->level != vgs_call_depth) return;
  DVvar old = take_contents(*v);
  v->VAR_STYPE = Mode::undeclared;
  free_contents(old);
}

void vgs_release_level(Release what) {
  for (int index = 1; index < symbol_count(); ++index) {
    if (!can_release(symbol_at(index))) continue;
    if (what == Release::everything) {
      clear(index);
    } else if (binding_of(index)->level == vgs_call_depth) {
      cpy_var(binding_of(index), vgs_nil);
    }
  }
  if (what != Release::own_privates) redo_varstack();
}

// MAKEPRIVAT(cName, [xValue]): the variable of that name itself, created when missing.
DV_BUILTIN(makeprivat) {
  if (!vgsCharPtr(args[0])) return {};
  DVvar* v = vgs_var_byname(args.text(0));
  if (!args.has(1)) return v;
  if (v->VAR_STYPE == Mode::undeclared) v->VAR_STYPE = Mode::plain;
  cpy_var(v, args[1]);
  return v;
}

}  // namespace dv
