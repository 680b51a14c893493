#include <utility>

#include "core/frame/frame.h"
#include "core/memory/growing_table.h"
#include "core/value/lifetime.h"
#include "core/variable/declarations.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

struct HiddenBinding {
  int symbol;
  DVvar* value;  // holds the link that the symbol table held
  int level;
  // What the hiding record had before it was bound.
  int previous_symbol;
  int previous_level;
};

constinit GrowingTable<HiddenBinding> varstack(100, "for the variable stack");
int& top = varstack_top_entry;

void restore(const HiddenBinding& hidden) {
  DVvar* binding = symbol_at(hidden.symbol).value;
  const bool outlives_frame = !binding || (binding->level < vgs_call_depth && binding->level != hidden.previous_level);
  if (outlives_frame) return del_var(hidden.value);  // it was made PUBLIC meanwhile, or deleted
  binding->symbol = hidden.previous_symbol;
  hidden.value->level = hidden.level;
  symbol_at(hidden.symbol).value = hidden.value;
  del_var(binding);
}

}  // namespace

int push_var(int index, DVvar* binding) {
  DVvar* hidden = std::exchange(symbol_at(index).value, binding);
  varstack.make_room_for(++top);
  varstack[top] = {index, hidden, hidden->level, binding->symbol, binding->level};
  binding->symbol = index;
  if (owning(binding->VAR_STYPE) == Mode::temporary || binding->VAR_STYPE == Mode::undeclared) {
    binding->VAR_STYPE = is_borrowed(binding->VAR_STYPE) ? Mode::borrowed_bound : Mode::bound;
    binding->level = vgs_call_depth;
  }
  current_frame->varstack_top = top;
  return index;
}

void restore_hidden_bindings(int mark) {
  while (top > mark) restore(HiddenBinding(varstack[top--]));
}

void redo_varstack() {
  for (int i = top; i >= 0; --i) {
    const HiddenBinding hidden = varstack[i];
    const Mode mode = hidden.value->VAR_STYPE;
    if (mode == Mode::constant || mode == Mode::undeclared || symbol_at(hidden.symbol).is_protected) continue;
    DVvar* undeclared = varstack[i].value = cre_var(Mode::undeclared, Type::nil);
    undeclared->symbol = hidden.symbol;
    undeclared->level = hidden.level;
    del_var(hidden.value);
  }
}

}  // namespace dv
