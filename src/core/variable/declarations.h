// Declaring and releasing PUBLIC and PRIVATE variables. Each routine that takes a symbol index answers it.
#pragma once

#include <string_view>

#include "core/value/record.h"

namespace dv {

// The varstack keeps the bindings that PRIVATE declarations hide. Every frame's end pops it, mostly with nothing to do.
inline int varstack_top_entry = -1;
inline int varstack_top() { return varstack_top_entry; }
int push_var(int index, DVvar* binding);  // takes over the holder that `binding` carries
void restore_hidden_bindings(int mark);
inline void pop_varstack(int mark) {
  if (varstack_top_entry > mark) restore_hidden_bindings(mark);
}
void redo_varstack();

int vgs_declare_private(int index);
int vgs_public_default(int index);
int csprpubl(int index, DVvar* value, Type declared = Type::nil);  // PROTECT PUBLIC; `value` may be null
int csconst(int index, DVvar* value);

void release_var(std::string_view name, bool force);

enum class Release { own_privates = 0, own_and_hidden = -1, everything = 1 };
void vgs_release_level(Release what);

}  // namespace dv
